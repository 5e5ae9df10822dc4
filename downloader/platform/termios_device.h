// A real serial device (or a pseudo-terminal) behind a UART, through termios.
#pragma once

#include <memory>
#include <string>

#include <termios.h>

#include "platform/machine.h"
#include "platform/serial_device.h"

namespace pc::hw {

class termios_device : public serial_device {
public:
    // Opens the device for exclusive use in raw mode without flow control,
    // setting it up through `os`. Its errors name it `name`. On failure:
    // nullptr and `fault` says which device, which call failed and why, and
    // what to do.
    static std::unique_ptr<termios_device> open(const std::string& path, const std::string& name,
                                                machine::serial_calls& os, std::string& fault);
    ~termios_device() override;  // the device gets its original settings back

    int descriptor() const override { return fd_; }
    bool send(uint8_t byte) override;
    void apply(unsigned divisor, uint8_t lcr) override;
    void set_modem_lines(bool dtr, bool rts) override;
    uint8_t modem_status() override;
    int receive(uint8_t* into, int room) override;
    void discard_input() override;
    machine::line_settings line() const override { return line_; }
    const char* fault() const override;

    // For a signal handler: every open device gets its original settings back.
    static void restore_all_now();

private:
    termios_device(int fd, const std::string& name, machine::serial_calls& os, const termios& original, int slot);
    void failed(const char* call, int err);

    int fd_;
    std::string name_;  // the device as its errors name it
    machine::serial_calls& os_;
    termios original_;
    int slot_;
    machine::line_settings line_{};
    std::string failure_;   // a call that failed; it stays
    std::string mismatch_;  // the latest settings the device did not take
};

}  // namespace pc::hw
