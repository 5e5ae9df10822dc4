// The downloader's side of the line, for tests: the slave side of a
// simulator's pseudo-terminal, with every read bounded in time.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol.h"

namespace pabx_sim::test {

class PtyPeer {
public:
    explicit PtyPeer(const std::string& device)
        : fd_(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("cannot open " + device);
    }
    ~PtyPeer() { close(); }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void send(const std::vector<uint8_t>& bytes) {
        if (write(fd_, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            throw std::runtime_error("short write on the pseudo-terminal");
    }
    void send(const Request& r) { send(std::vector<uint8_t>(r.begin(), r.end())); }

    // Up to `count` bytes, waiting at most `timeout` for all of them.
    std::vector<uint8_t> read(std::size_t count, std::chrono::milliseconds timeout) {
        std::vector<uint8_t> got;
        auto end = std::chrono::steady_clock::now() + timeout;
        while (got.size() < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) continue;
            uint8_t buf[512];
            ssize_t n = ::read(fd_, buf, std::min(sizeof buf, count - got.size()));
            if (n > 0) got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

    // Whatever arrives within `quiet`.
    std::vector<uint8_t> drain(std::chrono::milliseconds quiet) { return read(SIZE_MAX, quiet); }

    // Sends a request and reads `expected` bytes of answer, then anything more
    // that arrives within a short while.
    std::vector<uint8_t> ask(const Request& r, std::size_t expected,
                             std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        send(r);
        std::vector<uint8_t> got = read(expected, timeout);
        std::vector<uint8_t> more = drain(std::chrono::milliseconds(50));
        got.insert(got.end(), more.begin(), more.end());
        return got;
    }

private:
    int fd_;
};

}  // namespace pabx_sim::test
