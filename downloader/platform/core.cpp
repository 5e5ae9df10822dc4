#include "platform/core.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/addresses.h"
#include "platform/memory.h"
#include "platform/termios_device.h"

extern char** environ;

namespace pc::hw {

namespace {

thread_local bool running_handler = false;

// The machine's own handlers, where the vectors point after boot.
void default_return(REGS&) {}
void default_hardware(REGS&) { outportb(0x20, 0x20); }
void default_critical(REGS& r) { r.h.al = 3; }  // fail the operation

void set_vector(int v, far_address a) {
    poke16(uint32_t(v) * 4, a.off);
    poke16(uint32_t(v) * 4 + 2, a.seg);
}

isr_t vector_handler(int v) {
    return handler_at({peek16(uint32_t(v) * 4 + 2), peek16(uint32_t(v) * 4)});
}

// COM1 (3F8h) and COM2 (2F8h), or -1.
int com_of_port(uint16_t port) {
    if ((port & 0xFFF8) == 0x3F8) return 0;
    if ((port & 0xFFF8) == 0x2F8) return 1;
    return -1;
}

constexpr int irq_of_com[2] = {4, 3};

int poll_timeout_ms(std::chrono::nanoseconds d) {
    return int(std::max<int64_t>(1, std::chrono::ceil<std::chrono::milliseconds>(d).count()));
}

}  // namespace

bool in_handler() { return running_handler; }

core::core(const machine::settings& s) : cfg(s) {
    clear_memory();
    for (int v = 0; v < 256; ++v) set_vector(v, code_address(default_return));
    for (int v = 0x08; v < 0x10; ++v) set_vector(v, code_address(default_hardware));
    set_vector(0x24, code_address(default_critical));
    clock_.start(cfg.clock);
    if (cfg.terminal) term_.start();
    vid.reset(cfg.video_mode, term_.current() != terminal::state::too_small);
    poke32(bda::ticks, clock_.now());
    io_wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    main_wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

void core::start_delivery() {
    // Signals go to the program's thread, not to the delivery thread.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    io_ = std::thread([this] { io_loop(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

core::~core() {
    {
        std::lock_guard l(m_);
        stopping_ = true;
    }
    cv_.notify_all();
    wake(io_wake_);
    if (io_.joinable()) io_.join();
    draw();
    for (auto& c : com_) c.uart.attach(nullptr);  // devices get their settings back
    term_.stop();
    if (printer_fd_ >= 0) ::close(printer_fd_);
    ::close(io_wake_);
    ::close(main_wake_);
}

// ---- the CPU between the program and the handlers

void core::enter(bool passive) {
    if (running_handler) return;
    if (!passive) ++activity_;
    const auto now_time = std::chrono::steady_clock::now();
    read_trickle(now_time);
    take_interrupts();
    poke32(bda::ticks, clock_.at(now_time));
    if (term_.current() == terminal::state::drawing && term_.draw_due(now_time)) draw();
}

void core::take_interrupts() {
    if (running_handler) return;
    std::unique_lock l(m_);
    run_handlers_locked(l, false);
}

void core::set_interrupt_flag(bool on) {
    if (running_handler) return;  // a handler runs with the flag held throughout
    {
        std::lock_guard l(m_);
        iflag_ = on;
    }
    if (on) take_interrupts();
}

bool core::release(const snapshot* unless_changed) {
    bool call;
    {
        std::lock_guard l(m_);
        if (unless_changed && now_locked() != *unless_changed) return false;
        program_running_ = false;
        main_polling_ = unless_changed != nullptr;
        call = iflag_ && next_irq_locked() >= 0;
        // A program that waits for a child hands the line back.
        if (!main_polling_ && program_reads_) {
            program_reads_ = false;
            call = true;
        }
    }
    // The delivery thread wakes for received bytes anyway; it needs a call
    // only for an interrupt that is already waiting or a line to watch again.
    if (call) wake(io_wake_);
    return true;
}

void core::reacquire() {
    std::unique_lock l(m_);
    main_polling_ = false;
    main_waiting_ = true;
    cv_.wait(l, [&] { return !handler_running_; });
    main_waiting_ = false;
    program_running_ = true;
}

void core::wake_idle_program() {
    bool polling;
    {
        std::lock_guard l(m_);
        polling = main_polling_;
    }
    if (polling) wake(main_wake_);
}

int core::next_irq_locked() const {
    uint8_t raised = 0;
    for (int i = 0; i < 2; ++i)
        if (com_[i].uart.requesting()) raised |= uint8_t(1u << irq_of_com[i]);
    return pic_.next(raised);
}

// Runs the handlers of the interrupts that can be delivered now; whether it
// ran any. The caller holds the CPU: the delivery thread while the program
// waits, or the program at a service call.
bool core::run_handlers_locked(std::unique_lock<std::mutex>& l, bool delivery_thread) {
    bool delivered = false;
    // Bounded, so that a handler that never quiets its UART cannot hold the CPU.
    for (int n = 0; n < 1024 && !stopping_ && iflag_; ++n) {
        if (delivery_thread && (program_running_ || main_waiting_)) break;
        int irq = next_irq_locked();
        if (irq < 0) break;
        int com = irq == irq_of_com[0] ? 0 : 1;
        com_[com].uart.acknowledge();
        pic_.begin(irq);
        ++com_[com].delivered;
        ++delivered_total_;
        handler_running_ = delivery_thread;
        l.unlock();
        if (isr_t handler = vector_handler(0x08 + irq)) {
            REGS regs{};
            running_handler = true;
            handler(regs);
            running_handler = false;
        }
        l.lock();
        handler_running_ = false;
        delivered = true;
        if (delivery_thread) cv_.notify_all();
    }
    return delivered;
}

bool core::serve() {
    std::unique_lock l(m_);
    return run_handlers_locked(l, true);
}

// A line that trickles in, a byte or two at a time, is read in batches by
// the program's own thread at its service calls and waits, as a UART's FIFO
// collects bytes: the program then wakes once per batch, not per byte, and
// the delivery thread not at all. A batch that finds nothing, or a burst,
// hands the line back to the delivery thread.
void core::read_trickle(std::chrono::steady_clock::time_point now_time) {
    bool hand_back = false;
    {
        std::lock_guard l(m_);
        if (!program_reads_ || now_time - last_pull_ < batch_wait) return;
        last_pull_ = now_time;
        size_t received = 0;
        for (auto& c : com_)
            if (c.uart.wants_input()) received += c.uart.pull();
        if (received) ++received_total_;
        hand_back = received == 0 || received >= trickle;
        if (hand_back) program_reads_ = false;
    }
    if (hand_back) wake(io_wake_);
}

void core::io_loop() {
    std::vector<pollfd> fds;
    std::vector<int> coms;
    for (;;) {
        fds.assign(1, pollfd{io_wake_, POLLIN, 0});
        coms.clear();
        {
            std::lock_guard l(m_);
            if (stopping_) return;
            for (int i = 0; !program_reads_ && i < 2; ++i) {
                if (com_[i].uart.wants_input()) {
                    fds.push_back({com_[i].uart.descriptor(), POLLIN, 0});
                    coms.push_back(i);
                }
            }
        }
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
        if (fds[0].revents) drain(io_wake_);
        size_t received = 0;
        {
            std::lock_guard l(m_);
            if (stopping_) return;
            for (size_t k = 0; k < coms.size(); ++k)
                if (fds[k + 1].revents) received += com_[coms[k]].uart.pull();
            if (received) ++received_total_;
            if (received > 0 && received < trickle) {
                program_reads_ = true;
                last_pull_ = std::chrono::steady_clock::now();
            }
        }
        // A program that is not waiting sees the change at its next poll.
        if (serve() || received) wake_idle_program();
    }
}

void core::wake(int fd) {
    uint64_t one = 1;
    ssize_t ignored = ::write(fd, &one, sizeof one);
    (void)ignored;
}

void core::drain(int fd) {
    uint64_t count;
    ssize_t ignored = ::read(fd, &count, sizeof count);
    (void)ignored;
}

// ---- ports

void core::open_com_locked(int com) {
    auto& c = com_[com];
    if (c.opened) return;
    c.opened = true;
    static machine::serial_calls os_calls;
    machine::serial_calls& os = cfg.serial_os ? *cfg.serial_os : os_calls;
    if (auto device = termios_device::open(cfg.com[com], os, c.fault)) {
        c.uart.attach(std::move(device));
        wake(io_wake_);
    }
}

uint8_t core::port_in(uint16_t port) {
    std::lock_guard l(m_);
    if (port == 0x20) {  // interrupt request register
        uint8_t raised = 0;
        for (int i = 0; i < 2; ++i)
            if (com_[i].uart.requesting()) raised |= uint8_t(1u << irq_of_com[i]);
        return raised;
    }
    if (port == 0x21) return pic_.mask();
    int com = com_of_port(port);
    if (com < 0) return 0xFF;
    open_com_locked(com);
    auto& u = com_[com].uart;
    bool was_waiting = u.wants_input();
    uint8_t v = u.read(port & 7);
    if (!was_waiting && u.wants_input()) wake(io_wake_);
    return v;
}

void core::port_out(uint16_t port, uint8_t value) {
    {
        std::lock_guard l(m_);
        if (port == 0x20) {
            if (value == 0x20) pic_.end_of_interrupt();
        } else if (port == 0x21) {
            pic_.set_mask(value);
        } else if (int com = com_of_port(port); com >= 0) {
            open_com_locked(com);
            com_[com].uart.write(port & 7, value);
        }
    }
    take_interrupts();
}

const char* core::serial_fault(int com) {
    std::lock_guard l(m_);
    open_com_locked(com);
    if (!com_[com].fault.empty()) return com_[com].fault.c_str();
    return com_[com].uart.fault();
}

machine::line_settings core::serial_line(int com) {
    std::lock_guard l(m_);
    return com_[com].uart.line();
}

unsigned long core::interrupts_delivered(int com) {
    std::lock_guard l(m_);
    return com_[com].delivered;
}

// ---- keys and idling

core::snapshot core::now_locked() const {
    return {delivered_total_, received_total_, keys_.arrivals(), activity_, clock_.now(), keys_.ended()};
}

core::snapshot core::now() {
    std::lock_guard l(m_);
    return now_locked();
}

void core::push_key(pc_key k) {
    {
        std::lock_guard l(m_);
        keys_.push(k);
    }
    wake(main_wake_);
}

void core::end_keys() {
    {
        std::lock_guard l(m_);
        keys_.end();
    }
    wake(main_wake_);
}

void core::advance_clock(long n) {
    clock_.advance(n);
    wake(main_wake_);
}

// Keys from the terminal or standard input, as far as they have come.
void core::read_keys() {
    bool from_terminal = term_.reads_keys();
    if (!from_terminal && (!cfg.keys_from_stdin || stdin_ended_)) return;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    if (from_terminal) {
        std::lock_guard l(m_);
        term_.read_keys(keys_);
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) keys_.end();
        return;
    }
    unsigned char buf[256];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    std::lock_guard l(m_);
    if (n <= 0) {
        stdin_ended_ = true;
        keys_.end();
        return;
    }
    for (ssize_t i = 0; i < n; ++i) keys_.push(key_for_byte(buf[i]));
}

void core::wait_for_change(const snapshot& before) {
    if (running_handler) return;  // a handler holds the CPU; it cannot wait for itself
    if (now() != before) return;

    int timeout = -1;
    bool skipping = false;
    switch (clock_.mode()) {
    case machine::clock_mode::real: timeout = poll_timeout_ms(clock_.until_next()); break;
    case machine::clock_mode::manual: break;
    case machine::clock_mode::skip_idle:
        // A little real time, so that a byte on its way wakes the wait before the tick moves on.
        timeout = 1;
        skipping = true;
        break;
    }
    if (term_.current() == terminal::state::drawing) {
        int row, column;
        vid.cursor(row, column);
        if (term_.draw_due()) {
            draw();
        } else if (term_.stale(vid.page(), row, column, vid.shape())) {
            int due = int(term_.until_due().count());
            if (timeout < 0 || due < timeout) {
                timeout = due;
                skipping = false;
            }
        }
    }

    {
        std::lock_guard l(m_);
        if (program_reads_) {
            const auto left = batch_wait - (std::chrono::steady_clock::now() - last_pull_);
            const int next_batch = poll_timeout_ms(left);
            if (timeout < 0 || next_batch < timeout) {
                timeout = next_batch;
                skipping = false;
            }
        }
    }
    pollfd fds[2] = {{main_wake_, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // Keys come at human speed: a program that waits often watches the
    // keyboard only in the waits at least key_read_interval apart.
    bool keys_fd = false;
    if (term_.reads_keys() || (cfg.keys_from_stdin && !stdin_ended_)) {
        const auto since = std::chrono::steady_clock::now() - keys_read_;
        keys_fd = since >= key_read_interval;
        if (!keys_fd) {
            const int left = poll_timeout_ms(key_read_interval - since);
            if (timeout < 0 || left < timeout) {
                timeout = left;
                skipping = false;
            }
        }
    }
    if (!release(&before)) return;  // something happened meanwhile
    int r = poll(fds, keys_fd ? 2 : 1, timeout);
    // A wake-up written while the program was busy ends this wait early: the
    // program looks again, which is all a wake-up asks of it.
    if (r > 0 && fds[0].revents) drain(main_wake_);
    reacquire();
    if (keys_fd) {
        keys_read_ = std::chrono::steady_clock::now();
        if (r > 0 && fds[1].revents) read_keys();
    }
    if (r == 0 && skipping) clock_.advance(1);
}

bool core::key_poll(bool end_counts) {
    enter(true);
    // A busy loop looks at the keyboard now and then: keys come at human speed.
    const auto now_time = std::chrono::steady_clock::now();
    if (now_time - keys_read_ >= key_read_interval) {
        keys_read_ = now_time;
        read_keys();
    }
    auto available = [&] {
        std::lock_guard l(m_);
        return pending_scan >= 0 || keys_.waiting() || (end_counts && keys_.ended());
    };
    if (!available() && last_poll_ && now() == *last_poll_) {
        wait_for_change(*last_poll_);
        enter(true);
    }
    bool found = available();
    last_poll_ = now();
    return found;
}

pc_key core::wait_key() {
    enter(false);
    for (;;) {
        read_keys();
        {
            std::lock_guard l(m_);
            if (keys_.waiting()) return keys_.take();
            if (keys_.ended()) return esc_key;
        }
        wait_for_change(now());
        enter(true);
    }
}

pc_key core::peek_key() {
    std::lock_guard l(m_);
    if (keys_.waiting()) return keys_.front();
    return esc_key;
}

// ---- screen, printer, child programs, DOS errors

void core::draw() {
    if (term_.current() != terminal::state::drawing) return;
    int row, column;
    vid.cursor(row, column);
    term_.draw(vid.page(), row, column, vid.shape());
}

void core::bell() {
    ++bells_;
    term_.bell();
}

void core::console_write(uint8_t ch) {
    if (vid.teletype(ch)) bell();
    // A terminal too small for the page shows the console output as it comes.
    if (term_.current() == terminal::state::too_small) {
        ssize_t ignored = ::write(STDOUT_FILENO, &ch, 1);
        (void)ignored;
    }
}

void core::print(uint8_t printer, uint8_t ch, uint8_t& status) {
    constexpr uint8_t ready = 0x90, time_out = 0x01, io_error = 0x08;
    if (printer != 0) {
        status = time_out;
        return;
    }
    if (cfg.lpt1.empty()) {
        status = ready;
        return;
    }
    if (printer_fd_ < 0 && !printer_failed_) {
        printer_fd_ = ::open(cfg.lpt1.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
        printer_failed_ = printer_fd_ < 0;
    }
    status = printer_fd_ >= 0 && ::write(printer_fd_, &ch, 1) == 1 ? ready : io_error;
}

int core::run_child(const char* shell, const char* command) {
    draw();
    term_.suspend();
    pid_t pid;
    const char* argv[] = {shell, "-c", command, nullptr};
    // The child starts with the signals the program ignores or blocks back at their defaults.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int err = posix_spawn(&pid, shell, nullptr, &attr, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attr);
    int status = -1;
    if (err == 0) {
        release(nullptr);
        int w;
        while ((w = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        reacquire();
        status = w < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    term_.resume();
    return status;
}

void core::critical_error() {
    if (isr_t handler = vector_handler(0x24)) {
        REGS regs{};
        regs.h.ah = 0x01;  // while writing
        regs.x.di = 0x0A;  // write fault
        handler(regs);
    }
}

}  // namespace pc::hw
