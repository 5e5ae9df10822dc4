#include "platform/terminal.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstring>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/video.h"

#include <curses.h>  // last: its macros (scroll, clear ...) would hit names above

namespace pc::hw {

namespace {

constexpr auto draw_interval = std::chrono::milliseconds(40);

SCREEN* screen;

// What a signal handler needs to hand the terminal back.
std::atomic<bool> taken{false};
termios saved_tty;
char leave_sequence[256];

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
    if (!isatty(STDOUT_FILENO)) return state_ = state::none;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && (ws.ws_row < text_rows || ws.ws_col < text_columns))
        return state_ = state::too_small;

    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // numbers print as DOS prints them
    tcgetattr(STDOUT_FILENO, &saved_tty);
    screen = newterm(nullptr, stdout, stdin);
    if (!screen) return state_ = state::none;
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
    keys_from_terminal_ = isatty(STDIN_FILENO);
    shown_.clear();
    return state_ = state::drawing;
}

void terminal::set_colours() {
    colours_ = has_colors() && start_color() == OK;
    if (!colours_) return;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    full_colour_ = COLORS >= 16 && COLOR_PAIRS >= 128;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < (full_colour_ ? 16 : 8); ++fg) {
            bool bold;
            int pair = colour_pair(uint8_t(bg << 4 | fg), bold);
            if (pair == 0 || pair >= COLOR_PAIRS) continue;
            short f = curses_colour(fg & 7);
            if (fg & 8) f = short(f + 8);
            init_pair(short(pair), f, curses_colour(bg));
        }
    }
}

// The pair for an attribute, so that light grey on black is pair 0.
int terminal::colour_pair(uint8_t attribute, bool& bold) const {
    int fg = attribute & 0x0F, bg = attribute >> 4 & 7;
    bold = !full_colour_ && (fg & 8);
    if (!colours_) return 0;
    if (full_colour_) return (bg * 16 + fg) ^ 7;
    return (bg * 8 + (fg & 7)) ^ 7;
}

bool terminal::draw_due(std::chrono::steady_clock::time_point now) const { return now - last_draw_ >= draw_interval; }

std::chrono::nanoseconds terminal::until_due(std::chrono::steady_clock::time_point now) const {
    return std::max(std::chrono::nanoseconds(0), draw_interval - (now - last_draw_));
}

bool terminal::stale(const unsigned char* page, int row, int column, uint16_t shape) const {
    if (state_ != state::drawing) return false;
    bool same_page = shown_.size() == size_t(page_bytes) && std::memcmp(shown_.data(), page, page_bytes) == 0;
    return !(same_page && row == shown_row_ && column == shown_column_ && shape == shown_shape_);
}

void terminal::draw(const unsigned char* page, int row, int column, uint16_t shape) {
    if (!stale(page, row, column, shape)) return;
    last_draw_ = std::chrono::steady_clock::now();

    for (int cell = 0; cell < text_rows * text_columns; ++cell) {
        const unsigned char* c = page + cell * 2;
        if (shown_.size() == size_t(page_bytes) && !std::memcmp(&shown_[cell * 2], c, 2)) continue;
        bool bold;
        int pair = colour_pair(c[1], bold);
        attr_t a = (bold ? A_BOLD : 0) | ((c[1] & 0x80) ? A_BLINK : 0);
        if (!colours_ && (c[1] & 0x70)) a |= A_REVERSE;
        wchar_t glyph[2] = {wchar_t(cp437_glyph(c[0])), 0};
        cchar_t cc;
        setcchar(&cc, glyph, a, short(pair), nullptr);
        mvadd_wch(cell / text_columns, cell % text_columns, &cc);
    }
    shown_.assign(page, page + page_bytes);
    shown_row_ = row;
    shown_column_ = column;
    shown_shape_ = shape;

    bool hidden = shape & 0x2000;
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
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    shown_.clear();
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
    if (state_ == state::drawing) {
        endwin();
        taken = false;
        delscreen(screen);
        screen = nullptr;
    }
    state_ = state::none;
}

void terminal::restore_now() {
    if (!taken) return;
    tcsetattr(STDOUT_FILENO, TCSANOW, &saved_tty);
    ssize_t ignored = write(STDOUT_FILENO, leave_sequence, std::strlen(leave_sequence));
    (void)ignored;
}

}  // namespace pc::hw
