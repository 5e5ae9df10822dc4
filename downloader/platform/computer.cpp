#include "platform/computer.h"

#include <algorithm>

#include "platform/addresses.h"
#include "platform/cp437.h"
#include "platform/memory.h"
#include "platform/port_settings.h"
#include "platform/termios_device.h"

namespace pc::hw {

namespace {

constexpr uint16_t pic_command = 0x20, pic_mask = 0x21;
constexpr uint8_t end_of_interrupt = 0x20;  // non-specific, to port 20h

// Vectors: the 8259's eight IRQs from 08h on, and DOS's critical-error handler.
constexpr int irq_vector_base = 0x08, irq_count = 8;
constexpr int critical_error_vector = 0x24;
// What DOS hands that handler for a failed write (AH, DI), and the answer to fail the call (AL).
constexpr uint8_t critical_while_writing = 0x01;
constexpr uint16_t critical_write_fault = 0x0A;
constexpr uint8_t critical_fail = 3;

// The machine's own handlers, where the vectors point after boot.
void default_return(REGS&) {}
void default_hardware(REGS&) { outportb(pic_command, end_of_interrupt); }
void default_critical(REGS& r) { r.h.al = critical_fail; }

isr_t vector_handler(int v) { return handler_at(vector(v)); }

std::chrono::nanoseconds not_negative(std::chrono::nanoseconds d) { return std::max(d, std::chrono::nanoseconds(0)); }

}  // namespace

computer::computer(const machine::settings& s) : cfg(s) {
    clear_memory();
    for (int v = 0; v < 256; ++v) set_vector(v, code_address(default_return));
    for (int v = irq_vector_base; v < irq_vector_base + irq_count; ++v) set_vector(v, code_address(default_hardware));
    set_vector(critical_error_vector, code_address(default_critical));
    clock_.start(cfg.clock);
    if (cfg.terminal) term_.start();
    vid.reset(cfg.video_mode, term_.current() != terminal::state::too_small);
    poke32(bda::ticks, clock_.now());
    waiter_.watch(host::wake_descriptor(), wake_tag, false);
}

computer::~computer() {
    draw();
    for (int i = 0; i < 2; ++i) {
        if (watched_com_[i] >= 0) waiter_.forget(watched_com_[i]);
        com_[i].detach();  // devices get their settings back
    }
    term_.stop();
    if (printer_fd_ >= 0) host::close_file(printer_fd_);
}

// ---- service calls and interrupts

void computer::service_call(call kind) {
    if (in_handler_) return;
    if (kind == call::acts) ++activity_;
    const auto t = std::chrono::steady_clock::now();
    // A busy program looks at the devices now and then; an idle one waits on them.
    if (t - devices_looked_ >= device_look_interval)
        look_at_devices(t);
    else
        release_gathered(t);
    poke32(bda::ticks, clock_.at(t));
    if (term_.current() == terminal::state::drawing && term_.draw_due(t)) draw();
}

void computer::set_interrupt_flag(bool on) {
    if (in_handler_) return;  // a handler runs with the flag held throughout
    iflag_ = on;
    if (on) run_handlers();
}

uint8_t computer::raised_lines() const {
    uint8_t raised = 0;
    for (const auto& c : com_)
        if (c.requesting()) raised |= uint8_t(1u << c.irq);
    return raised;
}

int computer::next_irq() const { return pic_.next(raised_lines()); }

void computer::run_handlers() {
    if (in_handler_) return;
    // Bounded, so that a handler that never quiets its UART cannot hold the CPU.
    for (int n = 0; n < 1024 && iflag_; ++n) {
        int irq = next_irq();
        if (irq < 0) break;
        com_[irq == com_[0].irq ? 0 : 1].acknowledge();
        pic_.begin(irq);
        if (isr_t handler = vector_handler(irq_vector_base + irq)) {
            REGS regs{};
            in_handler_ = true;
            handler(regs);
            in_handler_ = false;
        }
    }
}

bool computer::delivers_interrupts(int com) const {
    return com_[com].receive_interrupt_on() && !(pic_.mask() & (1u << com_[com].irq));
}

void computer::pull(int com, time_point t) {
    const size_t added = com_[com].take_input(t);
    // A program that polls the UART instead of taking its interrupt sees the bytes as news.
    if (!delivers_interrupts(com)) polled_bytes_ += added;
}

void computer::look_at_devices(time_point t) {
    devices_looked_ = t;
    pollfd fds[2];
    int com_of[2];
    size_t n = 0;
    for (int i = 0; i < 2; ++i) {
        if (!com_[i].wants_input()) continue;
        com_of[n] = i;
        fds[n++] = {com_[i].descriptor(), POLLIN, 0};
    }
    if (n && host::wait(fds, n, std::chrono::nanoseconds(0)) > 0)
        for (size_t k = 0; k < n; ++k)
            if (fds[k].revents) pull(com_of[k], t);
    release_gathered(t);
}

std::optional<computer::time_point> computer::next_release() const {
    std::optional<time_point> next;
    for (const auto& c : com_)
        if (auto r = c.release_time(); r && (!next || *r < *next)) next = r;
    return next;
}

void computer::release_gathered(time_point t) {
    for (int i = 0; i < 2; ++i)
        if (auto r = com_[i].release_time(); r && t >= *r) pull(i, t);
    run_handlers();
}

// ---- ports

int computer::com_at(uint16_t port) const {
    for (int i = 0; i < 2; ++i)
        if (com_[i].holds(port)) return i;
    return -1;
}

void computer::open_com(int com) {
    auto& c = com_[com];
    if (c.attached()) return;
    if (!cfg.ports_error.empty()) {
        c.attach(nullptr, cfg.ports_error);
        return;
    }
    static machine::serial_calls os_calls;
    machine::serial_calls& os = cfg.serial_os ? *cfg.serial_os : os_calls;
    const std::string name = port_name(com, cfg.com[com], cfg.com_origin[com]);
    std::string fault;
    c.attach(termios_device::open(cfg.com[com], name, os, fault), fault);
    if (c.descriptor() >= 0) {
        watched_com_[com] = c.descriptor();
        waiter_.watch(watched_com_[com], com == 0 ? com1_tag : com2_tag, true);
    }
}

uint8_t computer::port_in(uint16_t port) {
    if (port == pic_command) return raised_lines();  // interrupt request register
    if (port == pic_mask) return pic_.mask();
    int com = com_at(port);
    if (com < 0) return open_bus;
    open_com(com);
    return com_[com].read(port);
}

void computer::port_out(uint16_t port, uint8_t value) {
    if (port == pic_command) {
        if (value == end_of_interrupt) pic_.end_of_interrupt();
    } else if (port == pic_mask) {
        pic_.set_mask(value);
    } else if (int com = com_at(port); com >= 0) {
        open_com(com);
        com_[com].write(port, value);
    }
    run_handlers();
}

const char* computer::serial_fault(int com) {
    open_com(com);
    return com_[com].fault();
}

// ---- keys and idling

computer::snapshot computer::now() const {
    return {com_[0].delivered() + com_[1].delivered(), polled_bytes_, keys_.arrivals(), activity_, clock_.now(),
            keys_.ended()};
}

void computer::push_key(pc_key k) {
    {
        std::lock_guard l(outside_lock_);
        outside_keys_.push_back(k);
    }
    host::wake();
}

void computer::end_keys() {
    {
        std::lock_guard l(outside_lock_);
        outside_ended_ = true;
    }
    host::wake();
}

void computer::advance_clock(long n) {
    clock_.advance(n);
    host::wake();
}

void computer::take_outside_keys() {
    std::lock_guard l(outside_lock_);
    for (const pc_key& k : outside_keys_) keys_.push(k);
    outside_keys_.clear();
    if (outside_ended_) keys_.end();
}

// Keys from the terminal or standard input, as far as they have come.
void computer::read_keys() {
    if (term_.reads_keys()) {
        if (!terminal_hung_up_) term_.read_keys(keys_);
        return;
    }
    if (!cfg.keys_from_stdin || stdin_ended_) return;
    uint8_t buf[256];
    int n = host::read_input(buf, sizeof buf);
    if (n < 0) return;
    if (n == 0) {
        stdin_ended_ = true;
        keys_.end();
        return;
    }
    for (int i = 0; i < n; ++i) keys_.push(key_for_byte(buf[i]));
}

int computer::key_descriptor() const {
    if (term_.reads_keys()) return terminal_hung_up_ ? -1 : term_.input_descriptor();
    return cfg.keys_from_stdin && !stdin_ended_ ? 0 : -1;
}

void computer::watch(bool keys, int child_fd) {
    for (int i = 0; i < 2; ++i) {
        if (watched_com_[i] >= 0 && !com_[i].wants_input()) {
            waiter_.forget(watched_com_[i]);
            watched_com_[i] = -1;
        }
    }
    const int key_fd = keys ? key_descriptor() : -1;
    if (key_fd != watched_keys_) {
        if (watched_keys_ >= 0) waiter_.forget(watched_keys_);
        if (key_fd >= 0) waiter_.watch(key_fd, keys_tag, false);
        watched_keys_ = key_fd;
    }
    if (child_fd != watched_child_) {
        if (watched_child_ >= 0) waiter_.forget(watched_child_);
        if (child_fd >= 0) waiter_.watch(child_fd, child_tag, false);
        watched_child_ = child_fd;
    }
}

bool computer::page_stale() const {
    if (term_.current() != terminal::state::drawing) return false;
    int row, column;
    vid.cursor(row, column);
    return term_.stale(vid.page(), row, column, vid.shape());
}

std::chrono::nanoseconds computer::wait_time(time_point t, bool stale, bool& skipping) const {
    std::chrono::nanoseconds timeout{-1};
    skipping = false;
    switch (clock_.mode()) {
    case machine::clock_mode::real: timeout = not_negative(clock_.until_next()); break;
    case machine::clock_mode::manual: break;
    case machine::clock_mode::skip_idle:
        // A little real time, so that a byte on its way ends the wait before the tick moves on.
        timeout = std::chrono::milliseconds(1);
        skipping = true;
        break;
    }
    auto earlier = [&](std::chrono::nanoseconds d) {
        d = not_negative(d);
        if (timeout.count() >= 0 && d >= timeout) return;
        timeout = d;
        skipping = false;
    };
    if (auto r = next_release()) earlier(*r - t);
    if (stale) earlier(term_.until_due(t));
    return timeout;
}

bool computer::wait_once(bool& stale) {
    bool skipping;
    host::waiter::event events[5];
    const int n = waiter_.wait(wait_time(std::chrono::steady_clock::now(), stale, skipping), events, 5);
    const auto t = std::chrono::steady_clock::now();
    bool child_ended = false;
    for (int k = 0; k < n; ++k) {
        switch (events[k].tag) {
        case wake_tag:
            if (host::take_wakes()) resized();
            take_outside_keys();
            break;
        case com1_tag:
        case com2_tag: {
            const int com = events[k].tag == com1_tag ? 0 : 1;
            // Bytes for a handler gather; a polling program and a line that hung up are served at once.
            if (!delivers_interrupts(com) || events[k].hung_up)
                pull(com, t);
            else
                com_[com].arrived(t);
            break;
        }
        case keys_tag:
            keys_read_ = t;
            read_keys();
            // A terminal that hung up gives no more keys, and is not waited on
            // again: it would end every wait at once.
            if (term_.reads_keys() && events[k].hung_up) {
                keys_.end();
                terminal_hung_up_ = true;
            }
            break;
        case child_tag: child_ended = true; break;
        }
    }
    release_gathered(t);
    if (n == 0 && skipping) clock_.advance(1);
    if (stale && term_.draw_due(t)) {
        draw();
        stale = false;
    }
    return child_ended;
}

void computer::resized() {
    term_.resize();
    draw();
}

void computer::idle_wait(const snapshot& before) {
    if (in_handler_) return;  // a handler holds the CPU; it cannot wait for itself
    bool stale = page_stale();
    while (now() == before) {
        watch(true, -1);
        wait_once(stale);
    }
}

bool computer::key_poll(bool end_counts) {
    service_call(call::looks);
    take_outside_keys();
    // A busy loop looks at the keyboard now and then: keys come at human speed.
    const auto t = std::chrono::steady_clock::now();
    if (t - keys_read_ >= key_read_interval) {
        keys_read_ = t;
        read_keys();
    }
    auto available = [&] { return pending_scan >= 0 || keys_.waiting() || (end_counts && keys_.ended()); };
    if (!available() && last_poll_ && now() == *last_poll_) {
        idle_wait(*last_poll_);
        service_call(call::looks);
    }
    bool found = available();
    last_poll_ = now();
    return found;
}

// The page's text lines that differ from those written before, on standard error.
void computer::report_screen() {
    const unsigned char* page = vid.page();
    for (int row = 0; row < text_rows; ++row) {
        std::string line;
        for (int column = 0; column < text_columns; ++column) {
            const char32_t c = cp437_glyph(page[(row * text_columns + column) * 2]);
            if (c < 0x80) {
                line += char(c);
            } else if (c < 0x800) {
                line += char(0xC0 | c >> 6);
                line += char(0x80 | (c & 0x3F));
            } else {
                line += char(0xE0 | c >> 12);
                line += char(0x80 | (c >> 6 & 0x3F));
                line += char(0x80 | (c & 0x3F));
            }
        }
        const size_t first = line.find_first_not_of(' ');
        line = first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(' ') - first + 1);
        if (line.empty() || line == reported_[size_t(row)]) continue;
        reported_[size_t(row)] = line;
        host::report_error(line);
    }
}

pc_key computer::wait_key() {
    service_call(call::acts);
    if (cfg.screen_to_stderr && term_.current() == terminal::state::none) report_screen();
    for (;;) {
        take_outside_keys();
        read_keys();
        if (keys_.waiting()) return keys_.take();
        if (keys_.ended()) return esc_key;
        idle_wait(now());
        service_call(call::looks);
    }
}

pc_key computer::peek_key() { return keys_.waiting() ? keys_.front() : esc_key; }

// ---- screen, printer, child programs, DOS errors

void computer::draw() {
    if (term_.current() != terminal::state::drawing) return;
    int row, column;
    vid.cursor(row, column);
    term_.draw(vid.page(), row, column, vid.shape());
}

void computer::bell() {
    ++bells_;
    term_.bell();
}

void computer::console_write(uint8_t ch) {
    if (vid.teletype(ch)) bell();
    // A terminal too small for the page shows the console output as it comes.
    if (term_.current() == terminal::state::too_small) term_.write_plain(ch);
}

void computer::print(uint8_t printer, uint8_t ch, uint8_t& status) {
    if (printer != 0 || cfg.lpt1.empty()) {
        status = printer_status(printer);
        return;
    }
    if (printer_fd_ < 0 && !printer_failed_) {
        printer_fd_ = host::open_printer(cfg.lpt1);
        printer_failed_ = printer_fd_ < 0;
    }
    status = printer_fd_ >= 0 && host::write_byte(printer_fd_, ch) ? printer_ready : printer_io_error;
}

int computer::run_child(const char* shell, const char* command) {
    draw();
    term_.suspend();
    int status = -1;
    host::child child;
    if (host::start_child(shell, command, child)) {
        // The child has the terminal; the line and the interrupts go on.
        if (child.descriptor >= 0) {
            bool stale = false;
            do watch(false, child.descriptor);
            while (!wait_once(stale));
            watch(false, -1);
        }
        status = host::reap_child(child);
    }
    term_.resume();
    return status;
}

void computer::critical_error() {
    if (isr_t handler = vector_handler(critical_error_vector)) {
        REGS regs{};
        regs.h.ah = critical_while_writing;
        regs.x.di = critical_write_fault;
        handler(regs);
    }
}

}  // namespace pc::hw
