/*
 * Opens a pseudo-terminal, or the slave of an existing one, and moves bytes over it with reads
 * that end at a deadline. The constructors set the descriptors, -1 meaning none; writing, reading
 * and sizing use end_, while slave_ holds the line open until close_slave().
 */
#include "support/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace {

int millis_left(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // Never negative, because poll() would take a negative timeout as no limit.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

pty_line::pty_line(start mode) {
    end_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (end_ < 0 || grantpt(end_) != 0 || unlockpt(end_) != 0 || ptsname_r(end_, name, sizeof name) != 0) {
        // The destructor does not run when a constructor throws, so the descriptors are closed
        // here.
        close();
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
    device_ = name;
    slave_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        close();
        throw std::runtime_error("cannot open " + device_);
    }
    if (mode == start::raw) {
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
}

pty_line::pty_line(const std::string& device) : device_(device) {
    end_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (end_ < 0) throw std::runtime_error("cannot open " + device);
}

pty_line::~pty_line() { close(); }

void pty_line::set_size(unsigned short rows, unsigned short columns) {
    winsize ws{};
    ws.ws_row = rows;
    ws.ws_col = columns;
    if (ioctl(end_, TIOCSWINSZ, &ws) != 0) throw std::runtime_error("cannot set the size of " + device_);
}

// Setting -1 makes a second call harmless, which the destructor relies on after an explicit
// close().
void pty_line::close_slave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

void pty_line::close() {
    close_slave();
    if (end_ >= 0) ::close(end_);
    end_ = -1;
}

void pty_line::write(const bytes& data) {
    size_t done = 0;
    while (done < data.size()) {
        // A terminal may accept only part of the data, so the rest is offered again.
        const ssize_t n = ::write(end_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("write to the pseudo-terminal " + device_ + " failed");
        done += static_cast<size_t>(n);
    }
}

bytes pty_line::read(size_t count, std::chrono::milliseconds timeout) {
    bytes out;
    // The deadline is fixed once; bytes that trickle in do not extend it.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (out.size() < count) {
        pollfd p{end_, POLLIN, 0};
        const int ready = poll(&p, 1, millis_left(end));
        if (ready < 0 && errno == EINTR) continue;
        // Nothing in time, or a line with nobody at the other end.
        if (ready <= 0 || !(p.revents & POLLIN)) break;
        uint8_t chunk[512];
        // Never reads beyond count, so later bytes stay in the line for the next call.
        const ssize_t n = ::read(end_, chunk, std::min(sizeof chunk, count - out.size()));
        if (n <= 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

std::string pty_line::read_text(size_t count, std::chrono::milliseconds timeout) {
    const bytes b = read(count, timeout);
    return std::string(b.begin(), b.end());
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Asks once more after the deadline, in case the condition came true during the last
        // sleep.
        if (std::chrono::steady_clock::now() > end) return done();
        std::this_thread::sleep_for(interval);
    }
    return true;
}
