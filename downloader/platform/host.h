// The calls the virtual PC makes on Linux besides the serial devices, the
// terminal and the text streams: the one wait of an idle program, wake-ups
// from other threads and from signals, child programs, the printer file,
// plain standard input and output, and directories.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include <poll.h>

namespace pc::hw::host {

// Waits until one of `fds` is readable or hung up, at most `timeout`
// (negative: no limit, zero: only looks). The number of descriptors ready.
int wait(pollfd* fds, size_t count, std::chrono::nanoseconds timeout);

// The one wait of an idle program: the descriptors it waits on, each under a
// tag, kept between waits (an epoll set).
class waiter {
public:
    waiter();
    ~waiter();
    waiter(const waiter&) = delete;
    waiter& operator=(const waiter&) = delete;

    // Watches `fd` for input. `each_arrival`: every arrival of new input
    // counts once, whether or not it is read (edge-triggered); otherwise the
    // descriptor counts as long as input waits.
    void watch(int fd, int tag, bool each_arrival);
    void forget(int fd);

    struct event {
        int tag;
        bool hung_up;
    };
    // Waits at most `timeout` (negative: no limit); the events, at most `room`.
    int wait(std::chrono::nanoseconds timeout, event* events, int room);

private:
    int fd_;
};

// Wake-ups of the wait: a descriptor that becomes readable when another
// thread calls wake, or when the terminal's window size changes.
int wake_descriptor();
void wake();  // any thread, and async-signal-safe
// Takes the wake-ups written so far; whether the window size changed among them.
bool take_wakes();

// On a fatal signal (or std::terminate) `restore` runs before the process ends
// with that signal; a window-size change wakes the wait. Installed once.
void install_signal_handlers(void (*restore)());

// A child program: `shell -c command`, with SIGINT and SIGQUIT at their
// defaults and no signal blocked.
struct child {
    int pid = -1;
    int descriptor = -1;  // readable once it has ended (a pidfd)
};
bool start_child(const char* shell, const char* command, child& c);
// Its exit status once it has ended (-1 when it did not exit by itself).
int reap_child(child& c);

// The printer's file or device, appended to; -1 when it cannot be opened.
int open_printer(const std::string& path);
bool write_byte(int fd, uint8_t byte);
void close_file(int fd);

// Standard input as plain bytes: how many were read, 0 at its end, -1 when
// none waits now.
int read_input(uint8_t* into, size_t room);
bool output_is_terminal();
bool controlling_terminal();  // /dev/tty can be opened
// A line on standard error.
void report_error(const std::string& line);

int make_directory(const char* path);    // 0, or an errno
int change_directory(const char* path);  // 0, or an errno
// The current directory, or "" when it cannot be found.
std::string current_directory();

}  // namespace pc::hw::host
