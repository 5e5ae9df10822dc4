// A pseudo-terminal pair: the downloader's serial device on one side, the
// test playing the telephone system on the other.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using bytes = std::vector<uint8_t>;

class pty_line {
public:
    pty_line();
    ~pty_line();
    pty_line(const pty_line&) = delete;
    pty_line& operator=(const pty_line&) = delete;

    const std::string& device() const { return device_; }
    int fd() const { return master_; }

    void write(const bytes& data);
    // Up to `count` bytes, waiting at most `timeout` for each.
    bytes read(size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

private:
    int master_ = -1;
    std::string device_;
};

// Polls `done` until it holds or `timeout` passes; its last answer.
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
