#include "platform/terminal.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/video.h"

#include <curses.h>  // last: its macros (scroll, clear ...) would hit names above

namespace pc::hw {

namespace {

constexpr auto draw_interval = std::chrono::milliseconds(40);

bool terminal_type_known(int fd);

SCREEN* screen;
FILE* screen_out = nullptr;  // the terminal's streams when it is not standard output
FILE* screen_in = nullptr;

// What a signal handler needs to hand the terminal back.
std::atomic<bool> taken{false};
int tty_fd = STDOUT_FILENO;
termios saved_tty;
char leave_sequence[256];

bool window_size(int fd, int& rows, int& columns) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    rows = ws.ws_row;
    columns = ws.ws_col;
    return true;
}

void write_text(int fd, const std::string& text) {
    ssize_t ignored = ::write(fd, text.data(), text.size());
    (void)ignored;
}

// How long a terminal that reports no size yet (0 by 0, as one still opening
// its window does) is given to get one, and one asked to grow is given to do it.
constexpr auto size_wait = std::chrono::milliseconds(2000);
constexpr auto grow_wait = std::chrono::milliseconds(500);

constexpr const char* start_up_advice = "Enlarge the window to 80 columns by 25 rows to go on, or press a key to end.";
constexpr const char* running_advice =
    "The program goes on; enlarge the window to 80 columns by 25 rows to see its screen.";

std::string size_line(int rows, int columns) {
    return "The screen must be at least 80 columns by 25 rows; this terminal has " + std::to_string(columns) +
           " columns by " + std::to_string(rows) + " rows.";
}

// `text` in rows of at most `width` characters, broken at blanks where it can be.
std::vector<std::string> wrapped(const std::string& text, int width) {
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < text.size() && width > 0) {
        size_t n = std::min(text.size() - at, size_t(width));
        if (at + n < text.size()) {
            const size_t blank = text.rfind(' ', at + n);
            if (blank != std::string::npos && blank > at) n = blank - at;
        }
        rows.push_back(text.substr(at, n));
        at += n;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return rows;
}

void append_capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s && s != reinterpret_cast<char*>(-1) &&
        std::strlen(leave_sequence) + std::strlen(s) < sizeof leave_sequence)
        std::strcat(leave_sequence, s);
}

// CGA numbers blue 1 and red 4, curses the other way round.
short curses_colour(int cga) { return short((cga & ~5) | (cga & 1) << 2 | (cga >> 2 & 1)); }

}  // namespace

terminal::state terminal::start() {
    // Standard output, or else the controlling terminal.
    tty_fd = STDOUT_FILENO;
    keys_from_terminal_ = isatty(STDIN_FILENO);
    if (!isatty(STDOUT_FILENO)) {
        int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return state_ = state::none;
        int in = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        screen_out = fdopen(fd, "w");
        screen_in = in >= 0 ? fdopen(in, "r") : nullptr;
        if (!screen_out || !screen_in) {
            stop_streams();
            return state_ = state::none;
        }
        tty_fd = fd;
        keys_from_terminal_ = true;
    }
    rows_ = columns_ = 0;
    const bool sized = window_size(tty_fd, rows_, columns_) || wait_for_window(size_wait, false);
    bool small = sized && !fits();
    if (small) {
        // CSI 8;25;80 t: VTE-based terminals honour it, xterm where its window operations are allowed.
        write_text(tty_fd, "\033[8;25;80t");
        small = !wait_for_window(grow_wait, true);
    }
    // Without the terminal's keys nobody could end the wait.
    if (small && !keys_from_terminal_) return state_ = state::too_small;
    if (!take_over()) {
        stop_streams();
        return state_ = state::none;
    }
    if (small && !wait_for_room()) {
        give_back();
        return state_ = state::too_small;
    }
    return state_;
}

bool terminal::fits() const { return rows_ >= text_rows && columns_ >= text_columns; }

bool terminal::wait_for_window(std::chrono::milliseconds limit, bool to_fit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    pollfd resized{host::wake_descriptor(), POLLIN, 0};
    for (;;) {
        if (window_size(tty_fd, rows_, columns_) && (!to_fit || fits())) return true;
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds(0)) return false;
        host::wait(&resized, 1, left);
        host::take_wakes();
    }
}

bool terminal::take_over() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // numbers print as DOS prints them
    tcgetattr(tty_fd, &saved_tty);
    FILE* out = screen_out ? screen_out : stdout;
    FILE* in = screen_in ? screen_in : stdin;
    // A type without a description is found out before newterm, which would keep memory it cannot use.
    const char* type = nullptr;
    if (!terminal_type_known(tty_fd)) {
        const char* name = std::getenv("TERM");
        host::report_error(std::string("TERM=") + (name ? name : "") +
                           ": this terminal type is not known here; drawing for a plain vt100 (set TERM to the "
                           "terminal's type)");
        type = "vt100";
    }
    screen = newterm(const_cast<char*>(type), out, in);
    if (!screen) {
        host::report_error("no terminal description to draw with; the screen is not shown");
        return false;
    }
    leave_sequence[0] = 0;
    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmcup");
    taken = true;

    raw();
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    set_colours();
    shown_.clear();
    cramped_ = columns_ > 0 && !fits();
    cramped_shown_ = false;
    state_ = state::drawing;
    return true;
}

void terminal::give_back() {
    endwin();
    taken = false;
    delscreen(screen);
    screen = nullptr;
    cramped_ = false;
}

bool terminal::wait_for_room() {
    const int keys = screen_in ? fileno(screen_in) : STDIN_FILENO;
    pollfd fds[2] = {{keys, POLLIN, 0}, {host::wake_descriptor(), POLLIN, 0}};
    show_too_small(start_up_advice);
    for (;;) {
        host::wait(fds, 2, std::chrono::nanoseconds(-1));
        if (fds[1].revents && host::take_wakes()) {
            resize();
            if (!cramped_) return true;
            show_too_small(start_up_advice);
        }
        if (fds[0].revents & POLLIN)
            for (int c; (c = wgetch(stdscr)) != ERR;)
                if (c != KEY_RESIZE) return false;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
    }
}

void terminal::show_too_small(const char* advice) {
    std::vector<std::string> lines = wrapped(size_line(rows_, columns_), columns_);
    lines.emplace_back();
    for (std::string& line : wrapped(advice, columns_)) lines.push_back(std::move(line));
    erase();
    attrset(A_NORMAL);
    for (int row = 0; row < rows_ && row < int(lines.size()); ++row) mvaddstr(row, 0, lines[size_t(row)].c_str());
    curs_set(0);
    refresh();
}

void terminal::set_colours() {
    colours_ = has_colors() && start_color() == OK;
    if (!colours_) return;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    full_colour_ = COLORS >= 16 && COLOR_PAIRS >= 128;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < (full_colour_ ? 16 : 8); ++fg) {
            bool bold;
            int pair = colour_pair(uint8_t(bg << attribute_background_shift | fg), bold);
            if (pair == 0 || pair >= COLOR_PAIRS) continue;
            short f = curses_colour(fg & ~attribute_bright);
            if (fg & attribute_bright) f = short(f + 8);
            init_pair(short(pair), f, curses_colour(bg));
        }
    }
}

// The pair for an attribute, so that light grey on black is pair 0.
int terminal::colour_pair(uint8_t attribute, bool& bold) const {
    int fg = attribute & attribute_foreground, bg = (attribute & attribute_background) >> attribute_background_shift;
    bold = !full_colour_ && (fg & attribute_bright);
    if (!colours_) return 0;
    if (full_colour_) return (bg * 16 + fg) ^ normal_attribute;
    return (bg * 8 + (fg & ~attribute_bright)) ^ normal_attribute;
}

bool terminal::draw_due(std::chrono::steady_clock::time_point now) const { return now - last_draw_ >= draw_interval; }

std::chrono::nanoseconds terminal::until_due(std::chrono::steady_clock::time_point now) const {
    return std::max(std::chrono::nanoseconds(0), draw_interval - (now - last_draw_));
}

bool terminal::stale(const unsigned char* page, int row, int column, uint16_t shape) const {
    if (state_ != state::drawing) return false;
    if (cramped_) return !cramped_shown_;
    bool same_page = shown_.size() == size_t(page_bytes) && std::memcmp(shown_.data(), page, page_bytes) == 0;
    return !(same_page && row == shown_row_ && column == shown_column_ && shape == shown_shape_);
}

void terminal::draw(const unsigned char* page, int row, int column, uint16_t shape) {
    if (!stale(page, row, column, shape)) return;
    last_draw_ = std::chrono::steady_clock::now();
    if (cramped_) {
        show_too_small(running_advice);
        cramped_shown_ = true;
        return;
    }

    for (int cell = 0; cell < text_rows * text_columns; ++cell) {
        const unsigned char* c = page + cell * 2;
        if (shown_.size() == size_t(page_bytes) && !std::memcmp(&shown_[cell * 2], c, 2)) continue;
        bool bold;
        int pair = colour_pair(c[1], bold);
        attr_t a = (bold ? A_BOLD : 0) | ((c[1] & attribute_blink) ? A_BLINK : 0);
        if (!colours_ && (c[1] & attribute_background)) a |= A_REVERSE;
        wchar_t glyph[2] = {wchar_t(cp437_glyph(c[0])), 0};
        cchar_t cc;
        setcchar(&cc, glyph, a, short(pair), nullptr);
        mvadd_wch(cell / text_columns, cell % text_columns, &cc);
    }
    shown_.assign(page, page + page_bytes);
    shown_row_ = row;
    shown_column_ = column;
    shown_shape_ = shape;

    bool hidden = shape & cursor_hidden;
    curs_set(hidden ? 0 : 1);
    if (row < text_rows && column < text_columns) move(row, column);
    refresh();
}

void terminal::read_keys(keyboard& into) {
    if (!reads_keys()) return;
    for (int c; (c = wgetch(stdscr)) != ERR;) {
        if (c < 0x100) {
            into.push(key_for_byte(uint8_t(c)));
        } else if (auto k = key_for_curses(c)) {
            into.push(*k);
        }
    }
}

void terminal::resize() {
    if (state_ != state::drawing) return;
    if (window_size(tty_fd, rows_, columns_)) {
        resize_term(rows_, columns_);
        cramped_ = !fits();
    }
    clearok(curscr, TRUE);
    shown_.clear();
    cramped_shown_ = false;
}

int terminal::input_descriptor() const {
    if (!reads_keys()) return -1;
    return screen_in ? fileno(screen_in) : STDIN_FILENO;
}

void terminal::write_plain(uint8_t ch) {
    if (state_ != state::none) write_text(tty_fd, std::string(1, char(ch)));
}

void terminal::bell() {
    if (state_ == state::drawing) beep();
}

void terminal::suspend() {
    if (state_ != state::drawing) return;
    def_prog_mode();
    endwin();
}

void terminal::resume() {
    if (state_ != state::drawing) return;
    reset_prog_mode();
    clearok(curscr, TRUE);
    shown_.clear();
}

void terminal::stop() {
    if (state_ == state::drawing) give_back();
    if (state_ == state::too_small) write_text(tty_fd, size_line(rows_, columns_) + "\r\n");
    stop_streams();
    state_ = state::none;
}

void terminal::stop_streams() {
    if (screen_out) std::fclose(screen_out);
    if (screen_in) std::fclose(screen_in);
    screen_out = screen_in = nullptr;
    tty_fd = STDOUT_FILENO;
}

void terminal::restore_now() {
    if (!taken) return;
    tcsetattr(tty_fd, TCSANOW, &saved_tty);
    ssize_t ignored = write(tty_fd, leave_sequence, std::strlen(leave_sequence));
    (void)ignored;
}

}  // namespace pc::hw

// Last: <term.h> defines a macro for every capability name.
#include <term.h>

namespace pc::hw {
namespace {

bool terminal_type_known(int fd) {
    int found = 0;
    if (setupterm(nullptr, fd, &found) != OK) return false;
    del_curterm(set_curterm(nullptr));
    return true;
}

}  // namespace
}  // namespace pc::hw
