// The terminal behind the text page: ncurses draws the page and reads the keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/keyboard.h"

namespace pc::hw {

class terminal {
public:
    enum class state { none, too_small, drawing };

    // Takes over the terminal on standard output, or else the controlling
    // terminal (/dev/tty). A terminal that has no size yet (0 by 0) is given a
    // moment to get one. One smaller than 80 by 25 is asked to grow; if it does
    // not, and its keys can be read, it says so and waits until the window is
    // made large enough or a key is pressed (then: too_small). An unknown TERM
    // is named on standard error and drawn as a vt100.
    state start();
    state current() const { return state_; }
    // Keys come from the terminal (standard input is the same terminal).
    bool reads_keys() const { return state_ == state::drawing && keys_from_terminal_; }
    int input_descriptor() const;
    // Console output shown as it comes (a terminal too small for the page).
    void write_plain(uint8_t ch);

    // Draws the page, cursor and shape when they differ from what is on the
    // terminal. A window below 80 by 25 shows why it cannot show the page instead.
    void draw(const unsigned char* page, int row, int column, uint16_t shape);
    // Whether the last draw is long enough ago for the next (drawing is throttled).
    bool draw_due(std::chrono::steady_clock::time_point now) const;
    std::chrono::nanoseconds until_due(std::chrono::steady_clock::time_point now) const;
    // Whether the terminal shows something else than this.
    bool stale(const unsigned char* page, int row, int column, uint16_t shape) const;
    // Keys typed so far, into the buffer.
    void read_keys(keyboard& into);
    // The window changed its size: the next draw repaints the whole page, or
    // says that the window is too small for it.
    void resize();
    void bell();

    // Hands the terminal to a child program and takes it back.
    void suspend();
    void resume();
    // Hands the terminal back; one too small says what it lacks.
    void stop();

    // For a signal handler: the terminal settings and screen back as they were.
    static void restore_now();

private:
    // Waits at most `limit` for the window to report a size, and with
    // `to_fit` one of 80 by 25 at least; whether it has.
    bool wait_for_window(std::chrono::milliseconds limit, bool to_fit);
    bool fits() const;
    bool take_over();
    void give_back();
    // Until the window is large enough (true), or a key is pressed or the
    // terminal goes away (false).
    bool wait_for_room();
    // Why the page is not shown, in the rows the window has, and what to do.
    void show_too_small(const char* advice);
    void set_colours();
    static void stop_streams();
    int colour_pair(uint8_t attribute, bool& bold) const;

    state state_ = state::none;
    bool keys_from_terminal_ = false;
    int rows_ = 0, columns_ = 0;  // the window's size as last read; 0 while unknown
    bool cramped_ = false;        // drawing on a window below 80 by 25
    bool cramped_shown_ = false;  // and saying so
    bool full_colour_ = false;
    bool colours_ = false;
    std::vector<unsigned char> shown_;
    int shown_row_ = -1, shown_column_ = -1;
    uint16_t shown_shape_ = 0;
    std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace pc::hw
