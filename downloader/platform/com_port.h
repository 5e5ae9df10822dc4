// One COM port: the 8250 at its base port in front of a serial device, its
// line to the 8259, and the time received bytes wait at the device before they
// reach the UART.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/machine.h"
#include "platform/serial_device.h"
#include "platform/uart.h"

namespace pc::hw {

class com_port {
public:
    using time_point = std::chrono::steady_clock::time_point;

    com_port(uint16_t base_port, int irq_line) : base(base_port), irq(irq_line) {}
    com_port(const com_port&) = delete;
    com_port& operator=(const com_port&) = delete;

    const uint16_t base;  // the first of the UART's eight I/O ports
    const int irq;        // its interrupt line at the 8259

    bool holds(uint16_t port) const { return (port & ~uint16_t(7)) == base; }

    // The port's device, given once on first use; nullptr leaves the UART
    // absent (it reads FFh) and `why` says what went wrong.
    void attach(std::unique_ptr<serial_device> device, const std::string& why);
    bool attached() const { return attached_; }
    // The device gets its settings back; the UART is absent from then on.
    void detach() { uart_.attach(nullptr); }
    // Why the port does not work as programmed, or nullptr.
    const char* fault() const;

    uint8_t read(uint16_t port) { return uart_.read(port & 7); }
    void write(uint16_t port, uint8_t value) { uart_.write(port & 7, value); }

    // The UART's request on the interrupt line, and the 8259 taking it.
    bool requesting() const { return uart_.requesting(); }
    void acknowledge() {
        uart_.acknowledge();
        ++delivered_;
    }
    unsigned long delivered() const { return delivered_; }
    // Whether IER and OUT2 let a received byte raise the line.
    bool receive_interrupt_on() const { return uart_.receive_interrupt_on(); }

    // The device's descriptor, and whether it is to be waited on for bytes.
    int descriptor() const { return uart_.descriptor(); }
    bool wants_input() const { return uart_.wants_input(); }
    // New bytes arrived at the device at `t`: they gather there, as in a FIFO,
    // until the line has been quiet for an eighth of a character more than a
    // character time or they have gathered for eight characters' time.
    void arrived(time_point t);
    // When the gathered bytes go to the UART, if any gather.
    std::optional<time_point> release_time() const;
    // What the device holds goes to the UART now; how many bytes. Those a full
    // UART leaves behind gather again from `t`.
    size_t take_input(time_point t);

    machine::line_settings line() const { return uart_.line(); }

private:
    uart8250 uart_;
    bool attached_ = false;
    std::string fault_;
    unsigned long delivered_ = 0;
    bool gathering_ = false;
    time_point first_arrival_{}, last_arrival_{};
};

}  // namespace pc::hw
