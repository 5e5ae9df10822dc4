// A serial adapter as the machine's serial backend sees it: it keeps the
// settings it is given and reports them back (a pseudo-terminal would force
// 8 data bits and no parity), and it holds the modem lines it is asked for.
#pragma once

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <termios.h>
#include <sys/ioctl.h>

#include "platform/machine.h"

struct serial_adapter : pc::machine::serial_calls {
    std::optional<termios> current;  // none until set: the device's own settings
    std::vector<termios> given;      // every setting handed to the device, in order
    int lines = 0;                   // TIOCM_DTR, TIOCM_RTS while raised
    tcflag_t forced_cflag = 0;       // bits the device keeps on whatever it is given
    int raise_error = 0;             // errno for a refused request to raise lines

    int get_settings(int fd, termios& t) override {
        if (!current) return serial_calls::get_settings(fd, t);
        t = *current;
        return 0;
    }
    int set_settings(int, const termios& t) override {
        given.push_back(t);
        current = t;
        current->c_cflag |= forced_cflag;
        if (forced_cflag & CSIZE) current->c_cflag = (current->c_cflag & ~CSIZE) | (forced_cflag & CSIZE);
        return 0;
    }
    int raise_lines(int, int l) override {
        if (raise_error) {
            errno = raise_error;
            return -1;
        }
        lines |= l;
        return 0;
    }
    int lower_lines(int, int l) override {
        lines &= ~l;
        return 0;
    }
};

// Whole termios compared: flags, speeds and control characters.
inline bool same_termios(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
