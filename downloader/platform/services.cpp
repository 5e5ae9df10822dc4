// The services of pc.h and machine.h on the running machine.
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/addresses.h"
#include "platform/computer.h"
#include "platform/host.h"
#include "platform/terminal.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/pc.h"
#include "platform/port_settings.h"
#include "platform/termios_device.h"
#include "platform/text_stream.h"

namespace pc::hw {

namespace {

std::mutex boot_lock;
std::atomic<computer*> machine_now{nullptr};
std::optional<machine::settings> configured;

// For a fatal signal: the terminal and the serial devices as they were.
void restore_now() {
    terminal::restore_now();
    termios_device::restore_all_now();
}

void first_boot() {
    std::atexit([] { machine::power_off(); });
    host::install_signal_handlers(restore_now);
}

}  // namespace

computer* running() { return machine_now.load(std::memory_order_acquire); }

computer& booted() {
    if (computer* c = running()) return *c;
    std::lock_guard l(boot_lock);
    if (computer* c = running()) return *c;
    static bool once = (first_boot(), true);
    (void)once;
    auto* c = new computer(configured ? *configured : machine::from_environment());
    machine_now.store(c, std::memory_order_release);
    return *c;
}

}  // namespace pc::hw

namespace pc {

using hw::booted;

namespace {

constexpr uint16_t carry_flag = 0x0001, zero_flag = 0x0040;

// Software interrupts, and the functions (AH) of each that the machine serves.
constexpr int video_interrupt = 0x10, keyboard_interrupt = 0x16, printer_interrupt = 0x17, time_interrupt = 0x1A,
              dos_interrupt = 0x21;
enum class video_function : uint8_t {
    set_shape = 0x01,
    set_cursor = 0x02,
    read_cursor = 0x03,
    scroll_up = 0x06,
    scroll_down = 0x07,
    write_character = 0x0A,
    teletype = 0x0E,
    read_mode = 0x0F,
};
enum class keyboard_function : uint8_t { read_key = 0x00, key_status = 0x01 };
enum class printer_function : uint8_t { print_character = 0x00 };
enum class time_function : uint8_t { read_ticks = 0x00 };
enum class dos_function : uint8_t {
    input_status = 0x0B,
    set_vector = 0x25,
    get_date = 0x2A,
    get_vector = 0x35,
    make_directory = 0x39,
    change_directory = 0x3B,
};
// DOS 0Bh: AL while a key waits, and while none does.
constexpr uint8_t key_waiting = 0xFF, no_key = 0x00;
// DOS error codes.
constexpr uint16_t invalid_function = 1, path_not_found = 3, access_denied = 5;

// The DOS error for a failed directory call.
uint16_t dos_error(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return path_not_found;
    default: return access_denied;
    }
}

const char* dos_path(const SREGS* segs, uint16_t dx) {
    const void* p = hw::data_at({segs ? segs->ds : uint16_t(0), dx});
    auto* s = static_cast<const char*>(p);
    auto* end = reinterpret_cast<const char*>(hw::memory() + hw::memory_size);
    auto* base = reinterpret_cast<const char*>(hw::memory());
    if (s >= base && s < end && !std::memchr(s, 0, size_t(end - s))) return "";
    return s;
}

void video_service(hw::computer& c, REGS& r) {
    using enum video_function;
    switch (video_function(r.h.ah)) {
    case set_shape: c.vid.set_shape(r.x.cx); break;
    case set_cursor: c.vid.set_cursor(r.h.dh, r.h.dl); break;
    case read_cursor: {
        int row, column;
        c.vid.cursor(row, column);
        r.h.dh = uint8_t(row);
        r.h.dl = uint8_t(column);
        r.x.cx = c.vid.shape();
        break;
    }
    case scroll_up:
    case scroll_down:
        c.vid.scroll(video_function(r.h.ah) == scroll_up, r.h.ch, r.h.cl, r.h.dh, r.h.dl, r.h.al, r.h.bh);
        break;
    case write_character: c.vid.write_at_cursor(r.h.al, r.x.cx); break;
    case teletype:
        if (c.vid.teletype(r.h.al)) c.bell();
        break;
    case read_mode:
        r.h.al = hw::memory()[hw::bda::video_mode];
        r.h.ah = hw::text_columns;
        r.h.bh = 0;
        break;
    default: break;
    }
}

void keyboard_service(hw::computer& c, REGS& r) {
    hw::pc_key k{};
    switch (keyboard_function(r.h.ah)) {
    case keyboard_function::read_key: k = c.wait_key(); break;
    case keyboard_function::key_status:
        if (!c.key_poll(true)) {
            r.x.flags |= zero_flag;
            return;
        }
        r.x.flags &= uint16_t(~zero_flag);
        k = c.peek_key();
        break;
    default: return;
    }
    r.h.ah = k.scan;
    r.h.al = k.ch;
}

void dos_service(hw::computer& c, REGS& r, SREGS* segs) {
    auto fail = [&](int err) {
        r.x.ax = dos_error(err);
        r.x.cflag = 1;
        r.x.flags |= carry_flag;
    };
    using enum dos_function;
    switch (dos_function(r.h.ah)) {
    case input_status: r.h.al = c.key_poll(true) ? key_waiting : no_key; break;
    case set_vector: hw::set_vector(r.h.al, {segs ? segs->ds : uint16_t(0), r.x.dx}); break;
    case get_vector: {
        const hw::far_address a = hw::vector(r.h.al);
        r.x.bx = a.off;
        if (segs) segs->es = a.seg;
        break;
    }
    case get_date: {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        r.x.cx = uint16_t(local.tm_year + 1900);
        r.h.dh = uint8_t(local.tm_mon + 1);
        r.h.dl = uint8_t(local.tm_mday);
        r.h.al = uint8_t(local.tm_wday);
        break;
    }
    case make_directory:
        if (int err = hw::host::make_directory(dos_path(segs, r.x.dx))) fail(err);
        break;
    case change_directory:
        if (int err = hw::host::change_directory(dos_path(segs, r.x.dx))) fail(err);
        break;
    default:
        r.x.ax = invalid_function;
        r.x.cflag = 1;
        r.x.flags |= carry_flag;
        break;
    }
}

// Services that only look, and so let a polling loop idle.
hw::computer::call kind_of_service(int intno, uint8_t ah) {
    const bool looks =
        (intno == video_interrupt &&
         (video_function(ah) == video_function::read_cursor || video_function(ah) == video_function::read_mode)) ||
        (intno == keyboard_interrupt && keyboard_function(ah) == keyboard_function::key_status) ||
        (intno == time_interrupt && time_function(ah) == time_function::read_ticks) ||
        (intno == dos_interrupt && dos_function(ah) == dos_function::input_status);
    return looks ? hw::computer::call::looks : hw::computer::call::acts;
}

bool is_cls(const char* command) {
    std::string s(command);
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return false;
    s = s.substr(a, b - a + 1);
    return s.size() == 3 && std::tolower(s[0]) == 'c' && std::tolower(s[1]) == 'l' && std::tolower(s[2]) == 's';
}

void write_failed() {
    if (hw::computer* c = hw::running()) c->critical_error();
}

}  // namespace

int int86x(int intno, REGS* in, REGS* out, SREGS* segs) {
    hw::computer& c = booted();
    REGS r = *in;
    c.service_call(kind_of_service(intno, r.h.ah));
    r.x.cflag = 0;
    r.x.flags &= uint16_t(~carry_flag);
    switch (intno) {
    case video_interrupt: video_service(c, r); break;
    case keyboard_interrupt: keyboard_service(c, r); break;
    case printer_interrupt: {
        uint8_t status = 0;
        if (printer_function(r.h.ah) == printer_function::print_character)
            c.print(uint8_t(r.x.dx), r.h.al, status);
        else
            status = hw::computer::printer_status(uint8_t(r.x.dx));
        r.h.ah = status;
        break;
    }
    case time_interrupt:
        if (time_function(r.h.ah) == time_function::read_ticks) {
            uint32_t t = c.tick_count();
            r.x.cx = uint16_t(t >> 16);
            r.x.dx = uint16_t(t);
            r.h.al = 0;
        }
        break;
    case dos_interrupt: dos_service(c, r, segs); break;
    default: break;
    }
    *out = r;
    return out->x.ax;
}

int int86(int intno, REGS* in, REGS* out) { return int86x(intno, in, out, nullptr); }

uint16_t FP_SEG(isr_t handler) { return hw::code_address(handler).seg; }
uint16_t FP_OFF(isr_t handler) { return hw::code_address(handler).off; }
uint16_t FP_SEG(const void* data) { return hw::data_address(data).seg; }
uint16_t FP_OFF(const void* data) { return hw::data_address(data).off; }

unsigned char* MK_FP(uint16_t seg, uint16_t off) {
    booted().service_call(hw::computer::call::looks);
    return hw::memory() + hw::linear(seg, off);
}

uint8_t inportb(uint16_t port) {
    hw::computer& c = booted();
    c.service_call(hw::computer::call::looks);
    return c.port_in(port);
}

void outportb(uint16_t port, uint8_t value) {
    hw::computer& c = booted();
    c.service_call(hw::computer::call::acts);
    c.port_out(port, value);
}

void disable() {
    hw::computer& c = booted();
    c.service_call(hw::computer::call::acts);
    c.set_interrupt_flag(false);
}

void enable() {
    hw::computer& c = booted();
    c.service_call(hw::computer::call::acts);
    c.set_interrupt_flag(true);
}

int kbhit() { return booted().key_poll(false) ? 1 : 0; }

int getch() {
    hw::computer& c = booted();
    if (c.pending_scan >= 0) {
        int scan = c.pending_scan;
        c.pending_scan = -1;
        c.service_call(hw::computer::call::acts);
        return scan;
    }
    hw::pc_key k = c.wait_key();
    if (k.ch == 0) c.pending_scan = k.scan;
    return k.ch;
}

long clock() {
    hw::computer& c = booted();
    c.service_call(hw::computer::call::looks);
    return long(c.tick_count());
}

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char line[256];  // console lines are short; a longer text is formatted again
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return n;
    }
    std::string longer;
    const char* text = line;
    if (size_t(n) >= sizeof line) {
        longer.resize(size_t(n) + 1);
        std::vsnprintf(longer.data(), longer.size(), format, again);
        text = longer.data();
    }
    va_end(again);

    hw::computer& c = booted();
    c.service_call(hw::computer::call::acts);
    for (int i = 0; i < n; ++i) {
        if (text[i] == '\n') c.console_write('\r');
        c.console_write(uint8_t(text[i]));
    }
    return n;
}

FILE* fopen(const char* name, const char* mode) {
    booted().service_call(hw::computer::call::acts);
    if (std::strchr(mode, 'b')) return std::fopen(name, (std::string(mode) + "e").c_str());  // close-on-exec
    return hw::open_text_stream(name, mode, write_failed);
}

int system(const char* command) {
    hw::computer& c = booted();
    c.service_call(hw::computer::call::acts);
    if (!command) return 1;
    if (is_cls(command)) {
        c.vid.clear(hw::normal_attribute);
        c.vid.set_cursor(0, 0);
        return 0;
    }
    const char* shell = std::getenv("COMSPEC");
    if (!shell || !*shell) shell = "/bin/sh";
    return c.run_child(shell, command);
}

void (*signal(int sig, void (*action)(int)))(int) { return std::signal(sig, action); }

void exit(int status) {
    std::fflush(nullptr);  // text streams still reach the machine's error path
    machine::power_off();
    std::exit(status);
}

const char* serial_fault(int com) { return booted().serial_fault(com & 1); }

char* getcwd(char* buf, int size) {
    booted().service_call(hw::computer::call::looks);
    const std::string dir = hw::host::current_directory();
    if (dir.empty() || size <= 0 || dir.size() >= size_t(size)) return nullptr;
    std::memcpy(buf, dir.c_str(), dir.size() + 1);
    return buf;
}

}  // namespace pc

namespace pc::machine {

settings from_environment() {
    auto env = [](const char* name, const char* fallback) {
        const char* v = std::getenv(name);
        return std::string(v ? v : fallback);
    };
    settings s;
    const hw::port_settings ports = hw::choose_ports([](const char* name) { return std::getenv(name); });
    for (int com = 0; com < 2; ++com) {
        s.com[com] = ports.com[com].device;
        s.com_origin[com] = ports.com[com].origin;
    }
    s.ports_error = ports.error;
    s.lpt1 = env("QV_LPT1", "");
    s.terminal = hw::host::output_is_terminal() || hw::host::controlling_terminal();
    s.screen_to_stderr = true;
    if (env("QV_CLOCK", "") == "skip_idle") s.clock = clock_mode::skip_idle;
    return s;
}

void configure(const settings& s) {
    power_off();
    std::lock_guard l(hw::boot_lock);
    hw::configured = s;
}

void power_off() {
    std::lock_guard l(hw::boot_lock);
    // Handlers still running while it stops find the machine.
    delete hw::running();
    hw::machine_now.store(nullptr);
    hw::clear_memory();
    hw::configured.reset();
}

bool booted() { return hw::running() != nullptr; }

void push_key(uint8_t scan, uint8_t ch) { hw::booted().push_key({scan, ch}); }
void end_keys() { hw::booted().end_keys(); }
void advance_clock(long ticks) { hw::booted().advance_clock(ticks); }

std::string row_text(int row) {
    const unsigned char* p = hw::booted().vid.page() + row * hw::text_columns * 2;
    std::string s(hw::text_columns, ' ');
    for (int c = 0; c < hw::text_columns; ++c) s[size_t(c)] = char(p[c * 2]);
    return s;
}

uint8_t attribute(int row, int column) {
    return hw::booted().vid.page()[(row * hw::text_columns + column) * 2 + 1];
}

void cursor(int& row, int& column) { hw::booted().vid.cursor(row, column); }
uint16_t cursor_shape() { return hw::booted().vid.shape(); }
unsigned long bells() { return hw::booted().bells(); }
line_settings serial_line(int com) { return hw::booted().serial_line(com & 1); }
unsigned long interrupts_delivered(int com) { return hw::booted().interrupts_delivered(com & 1); }

}  // namespace pc::machine
