// The 8250 UART of one COM port: its register file in front of a serial device.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/serial_device.h"

namespace pc::hw {

// What an I/O port reads with nothing behind it.
constexpr uint8_t open_bus = 0xFF;

class uart8250 {
public:
    enum reg { RBR_THR = 0, IER = 1, IIR_FCR = 2, LCR = 3, MCR = 4, LSR = 5, MSR = 6, SCR = 7 };
    static constexpr uint8_t LCR_WORD_LENGTH = 0x03, LCR_TWO_STOP_BITS = 0x04, LCR_PARITY = 0x08,
                             LCR_PARITY_KIND = 0x30, LCR_DLAB = 0x80;
    static constexpr int LCR_PARITY_KIND_SHIFT = 4;
    static constexpr int FEWEST_DATA_BITS = 5;  // word length 0
    static constexpr int CHARACTER_BITS = 10;   // start bit, 8 data bits, stop bit
    static constexpr uint8_t IER_RECEIVED = 0x01, IER_ALL = 0x0F;
    static constexpr uint8_t IIR_NONE_PENDING = 0x01, IIR_RECEIVED = 0x04;
    static constexpr uint8_t MCR_DTR = 0x01, MCR_RTS = 0x02, MCR_OUT2 = 0x08, MCR_ALL = 0x1F;
    static constexpr uint8_t LSR_DR = 0x01, LSR_THRE = 0x20, LSR_TEMT = 0x40;
    static constexpr uint8_t FCR_CLEAR_RX = 0x02;

    // Puts a device behind the UART; without one the UART is absent and reads FFh.
    void attach(std::unique_ptr<serial_device> device);

    uint8_t read(int offset);
    void write(int offset, uint8_t value);

    // The interrupt line towards the 8259 is high while a received byte waits,
    // IER allows it and OUT2 connects the line. The 8259 takes a rising edge as
    // a request; taking a byte while more wait makes a new edge.
    bool requesting() const { return request_ && level_; }
    // The 8259 has taken the request.
    void acknowledge() { request_ = false; }

    // Moves received bytes from the device into the UART; how many. A device
    // whose line has gone (end of file, EIO) is not read again.
    size_t pull();
    // The time of one character (CHARACTER_BITS) at the programmed speed.
    std::chrono::nanoseconds character_time() const;
    // Whether the device should be waited on for received bytes.
    bool wants_input() const;
    bool full() const { return rx_.size() >= rx_limit; }
    // Whether the receive interrupt can reach the 8259 (IER and OUT2).
    bool receive_interrupt_on() const;
    int descriptor() const { return device_ ? device_->descriptor() : -1; }
    machine::line_settings line() const;
    const char* fault() const { return device_ ? device_->fault() : nullptr; }

private:
    static constexpr size_t rx_limit = 4096;  // bytes held before the device is left to buffer

    bool level() const;
    void update_line(bool pulse);
    void flush_transmitter();
    void apply_line();

    std::unique_ptr<serial_device> device_;
    bool gone_ = false;
    std::deque<uint8_t> rx_;
    uint8_t last_rx_ = 0;
    std::optional<uint8_t> tx_;
    uint8_t ier_ = 0, lcr_ = 0, mcr_ = 0, scr_ = 0, dll_ = 0, dlm_ = 0;
    std::optional<std::pair<unsigned, uint8_t>> applied_;
    bool level_ = false, request_ = false;

};

}  // namespace pc::hw
