/*
 * Wraps the Linux calls for waiting, waking, signals, child processes and plain files. One
 * process-wide pipe links other threads and signal handlers to a waiting program: wake and the
 * resize handler each write a byte, the read end is handed out to be waited on, and take_wakes
 * empties it and tells a resize from a plain wake-up.
 */
#include "platform/host.h"

#include <cerrno>
#include <csignal>
#include <exception>

#include <fcntl.h>
#include <sys/epoll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pc::hw::host {

namespace {

constexpr char woken = 'w', resized = 'r';

int wake_pipe[2] = {-1, -1};
void (*restore_all)() = nullptr;
std::terminate_handler previous_terminate = nullptr;

void open_wake_pipe() {
    // A second call keeps the open pipe; after a failure both ends are -1, which writers and
    // take_wakes test for. O_NONBLOCK lets take_wakes read until nothing is left and keeps a
    // signal handler from blocking on a full pipe.
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) < 0) wake_pipe[0] = wake_pipe[1] = -1;
}

void write_wake(char what) {
    // A signal handler can run between a failed call and its caller's look at errno, so errno must
    // leave here unchanged.
    int saved = errno;
    if (wake_pipe[1] >= 0) {
        ssize_t ignored = ::write(wake_pipe[1], &what, 1);
        (void)ignored;
    }
    errno = saved;
}

void on_resize(int) { write_wake(resized); }

// Installed with SA_RESETHAND: the signal raised again takes its default action.
void on_fatal(int sig) {
    if (restore_all) restore_all();
    // SA_NODEFER leaves the signal unblocked inside its own handler, so the raise acts here, after
    // the restore.
    std::raise(sig);
}

void on_terminate() {
    if (restore_all) restore_all();
    if (previous_terminate) previous_terminate();
    // Abort raises SIGABRT, so with on_fatal installed for it restore_all runs once more and must
    // tolerate a repeated call.
    std::abort();
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction a{};
    a.sa_handler = handler;
    a.sa_flags = flags;
    sigemptyset(&a.sa_mask);
    sigaction(sig, &a, nullptr);
}

bool at_default(int sig) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    // A signal that is ignored or already handled is left as it was, for instance SIGHUP under
    // nohup.
    return !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
}

}  // namespace

int wait(pollfd* fds, size_t count, std::chrono::nanoseconds timeout) {
    // 1.5 s splits into 1 s and 500,000,000 ns; a negative timeout passes a null pointer instead,
    // which means no limit.
    timespec limit{time_t(timeout.count() / 1'000'000'000), long(timeout.count() % 1'000'000'000)};
    int n = ::ppoll(fds, nfds_t(count), timeout.count() < 0 ? nullptr : &limit, nullptr);
    if (n >= 0) return n;
    // A failed ppoll may leave old results in revents, which the caller would take for ready
    // descriptors.
    for (size_t i = 0; i < count; ++i) fds[i].revents = 0;
    return 0;  // a signal: the caller looks again
}

waiter::waiter() : fd_(epoll_create1(EPOLL_CLOEXEC)) {}

waiter::~waiter() {
    if (fd_ >= 0) ::close(fd_);
}

void waiter::watch(int fd, int tag, bool each_arrival) {
    epoll_event e{};
    e.events = uint32_t(EPOLLIN) | (each_arrival ? uint32_t(EPOLLET) : 0u);
    e.data.u64 = uint64_t(tag);
    // Watching a descriptor again replaces its tag and trigger mode.
    if (epoll_ctl(fd_, EPOLL_CTL_ADD, fd, &e) < 0 && errno == EEXIST) epoll_ctl(fd_, EPOLL_CTL_MOD, fd, &e);
}

void waiter::forget(int fd) {
    epoll_event e{};
    epoll_ctl(fd_, EPOLL_CTL_DEL, fd, &e);
}

int waiter::wait(std::chrono::nanoseconds timeout, event* events, int room) {
    epoll_event ready[8];
    const int max = room < 8 ? room : 8;
    timespec limit{time_t(timeout.count() / 1'000'000'000), long(timeout.count() % 1'000'000'000)};
    int n = epoll_pwait2(fd_, ready, max, timeout.count() < 0 ? nullptr : &limit, nullptr);
    if (n < 0 && errno == ENOSYS) {  // before Linux 5.11: whole milliseconds
        // Rounded up, so that 0.3 ms waits 1 ms; rounding down would give 0 and turn a short wait
        // into a busy loop.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
        n = epoll_wait(fd_, ready, max, timeout.count() < 0 ? -1 : int(ms));
    }
    if (n < 0) return 0;  // a signal: the caller looks again
    for (int i = 0; i < n; ++i)
        events[i] = {int(ready[i].data.u64), (ready[i].events & (EPOLLHUP | EPOLLERR)) != 0};
    return n;
}

int wake_descriptor() {
    open_wake_pipe();
    return wake_pipe[0];
}

void wake() { write_wake(woken); }

bool take_wakes() {
    bool size_changed = false;
    char buf[64];
    // Many wake-ups collapse into one answer: the bytes w, r, w read together return true once.
    for (ssize_t n; wake_pipe[0] >= 0 && (n = ::read(wake_pipe[0], buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < n; ++i) size_changed |= buf[i] == resized;
    return size_changed;
}

void install_signal_handlers(void (*restore)()) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    open_wake_pipe();
    // Set before any handler goes in, since a signal may arrive as soon as the first is installed.
    restore_all = restore;
    // SA_RESTART lets interrupted reads and writes carry on, while poll and epoll waits still end
    // early.
    if (at_default(SIGWINCH)) install(SIGWINCH, on_resize, SA_RESTART);
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        if (at_default(sig)) install(sig, on_fatal, SA_RESETHAND | SA_NODEFER);
    previous_terminate = std::set_terminate(on_terminate);
}

bool start_child(const char* shell, const char* command, child& c) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&none);
    // Ignored signals and the blocked mask survive exec, so both are reset explicitly for the
    // child.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const char* argv[] = {shell, "-c", command, nullptr};
    pid_t pid;
    int err = posix_spawn(&pid, shell, nullptr, &attr, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attr);
    if (err != 0) return false;
    c.pid = pid;
    // May be -1 when the kernel gives no pidfd; reap_child copes with that, as it waits by pid.
    c.descriptor = int(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

// Blocks until the child has ended, then resets c so that the same pid is not waited for twice.
// Exit status 3 returns 3, death by a signal -1.
int reap_child(child& c) {
    int status = 0, w;
    while ((w = waitpid(c.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (c.descriptor >= 0) ::close(c.descriptor);
    c = child{};
    return w < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int open_printer(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
}

bool write_byte(int fd, uint8_t byte) { return ::write(fd, &byte, 1) == 1; }

void close_file(int fd) { ::close(fd); }

int read_input(uint8_t* into, size_t room) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // Looking first with a zero timeout keeps the read from blocking when no input waits.
    if (wait(&p, 1, std::chrono::nanoseconds(0)) <= 0) return -1;
    ssize_t n = ::read(STDIN_FILENO, into, room);
    // An error other than these two counts as the end of input, so the caller does not retry a
    // broken descriptor for ever.
    if (n < 0) return errno == EINTR || errno == EAGAIN ? -1 : 0;
    return int(n);
}

bool output_is_terminal() { return isatty(STDOUT_FILENO); }

bool controlling_terminal() {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void report_error(const std::string& line) {
    // Joined first so that text and newline go out in one write.
    std::string text = line + "\n";
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

int make_directory(const char* path) { return ::mkdir(path, 0777) < 0 ? errno : 0; }
int change_directory(const char* path) { return ::chdir(path) < 0 ? errno : 0; }

std::string current_directory() {
    char dir[4096];
    // A path that does not fit the buffer also yields the empty string.
    return ::getcwd(dir, sizeof dir) ? std::string(dir) : std::string();
}

}  // namespace pc::hw::host
