/*
 * Opens a pseudo-terminal and keeps its master end for the test, while the slave end is known to
 * the downloader by its path. Writes go on until everything is handed over, reads end early when
 * nothing more comes, and a separate polling helper waits for conditions that another thread or
 * process brings about.
 */
#include "support/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

pty_line::pty_line() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    device_ = ptsname(master_);
    // Raw on the slave side until the downloader sets it up itself.
    int slave = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) throw std::runtime_error("cannot open " + device_);
    // Without raw mode the terminal would echo the test's bytes back to the master, hold input
    // until a line ends and translate CR and LF.
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    ::close(slave);
}

pty_line::~pty_line() {
    if (master_ >= 0) ::close(master_);
}

void pty_line::write(const bytes& data) {
    size_t done = 0;
    while (done < data.size()) {
        // One call may take only part of the data, so the loop resumes at the first byte not yet
        // taken.
        const ssize_t n = ::write(master_, data.data() + done, data.size() - done);
        if (n < 0) throw std::runtime_error("write to the pseudo-terminal failed");
        done += static_cast<size_t>(n);
    }
}

bytes pty_line::read(size_t count, std::chrono::milliseconds timeout) {
    bytes out;
    while (out.size() < count) {
        pollfd p{master_, POLLIN, 0};
        // The timeout starts afresh with each chunk. Silence or a hang-up without data ends the
        // loop, and the caller gets the bytes so far, so a short result means that time ran out or
        // the line failed.
        if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0 || !(p.revents & POLLIN)) break;
        uint8_t chunk[512];
        const ssize_t n = ::read(master_, chunk, std::min(sizeof chunk, count - out.size()));
        if (n <= 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // The condition is asked once more after the deadline, so a change during the last sleep
        // still counts.
        if (std::chrono::steady_clock::now() > end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
