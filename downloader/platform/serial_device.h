// What a UART needs from the line behind it.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace pc::hw {

// Modem status register bits: clear to send, data set ready, ring indicator, data carrier detect.
constexpr uint8_t msr_cts = 0x10, msr_dsr = 0x20, msr_ri = 0x40, msr_dcd = 0x80;

class serial_device {
public:
    virtual ~serial_device() = default;
    // Descriptor to wait on for received bytes; -1 when there is none.
    virtual int descriptor() const = 0;
    // Sends one byte; false when the line cannot take it now.
    virtual bool send(uint8_t byte) = 0;
    // Speed from the divisor (divisor_1_baud / divisor), data bits, parity, stop bits from the LCR.
    virtual void apply(unsigned divisor, uint8_t lcr) = 0;
    virtual void set_modem_lines(bool dtr, bool rts) = 0;
    // The modem status register's line bits (msr_cts, msr_dsr, msr_ri, msr_dcd).
    virtual uint8_t modem_status() = 0;
    // Takes up to `room` received bytes: how many, 0 when none waits, -1 when the line is gone.
    virtual int receive(uint8_t* into, int room) = 0;
    // Drops every byte received and not yet taken.
    virtual void discard_input() = 0;
    virtual machine::line_settings line() const = 0;
    // Why the device does not work as programmed (naming the device and the
    // call that failed), or nullptr.
    virtual const char* fault() const { return nullptr; }
};

// The speed at divisor 1: the 8250's 1.8432 MHz clock over 16.
constexpr long divisor_1_baud = 115200;

// The line settings an LCR value and a divisor stand for.
machine::line_settings decode_line(unsigned divisor, uint8_t lcr);

}  // namespace pc::hw
