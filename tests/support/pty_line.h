// A pseudo-terminal line for tests, with every wait bounded: either a new pair
// whose slave (device()) a program under test opens, or has as its terminal,
// while the test plays the other end on the master; or the slave end of
// another program's pair.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using bytes = std::vector<uint8_t>;

class pty_line {
public:
    // How the slave of a new pair starts: raw (bytes the test sends before the
    // program sets it up are neither echoed nor held for a line), or with the
    // settings a new terminal has (canonical, echo).
    enum class start { raw, cooked };

    // A new pair. The test keeps a descriptor of the slave too, so the line
    // stays up while the program opens and closes it.
    explicit pty_line(start mode = start::raw);
    // The slave end of another program's pair (a simulator's line).
    explicit pty_line(const std::string& device);
    ~pty_line();
    pty_line(const pty_line&) = delete;
    pty_line& operator=(const pty_line&) = delete;

    // The slave's path, the device a program opens.
    const std::string& device() const { return device_; }
    // The test's end: the master of a new pair, else the slave it opened.
    int fd() const { return end_; }
    // The slave descriptor the test keeps for a new pair (to look at its
    // settings), -1 for another program's pair.
    int slave() const { return slave_; }

    void write(const bytes& data);
    void write_text(const std::string& text) { write(bytes(text.begin(), text.end())); }
    // Up to `count` bytes, waiting at most `timeout` in all.
    bytes read(size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    std::string read_text(size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    // Whatever arrives within `window`.
    bytes drain(std::chrono::milliseconds window) { return read(SIZE_MAX, window); }
    // The window size a program on the line finds (TIOCSWINSZ).
    void set_size(unsigned short rows, unsigned short columns);
    // Lets go of the slave, once a program has it: the line then ends with the program.
    void close_slave();
    // Closes the test's descriptors: for a new pair, the line hangs up.
    void close();

private:
    int end_ = -1, slave_ = -1;
    std::string device_;
};

// Polls `done` every `interval` until it holds or `timeout` passes; its last answer.
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(3000),
                std::chrono::milliseconds interval = std::chrono::milliseconds(1));
