// The shape every report section follows: a heading, the records placed in
// slots of a line, the page checks after each line, and a closing rule.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "report/down_ut.h"

// A section's heading routine: prints the heading and stores its line count.
using heading_routine = void (*)(short& line, short file_or_scr);

// The usual heading: a blank line, `title` at column 1, a rule, then the
// column-header lines at column 1 and a rule when there are any. Stores the
// number of lines printed (3, or 4 + the header lines) in `line`.
void print_section_heading(short& line, short file_or_scr, const char* title,
                           std::initializer_list<const char*> headers = {});

// Which page checks follow a data line.
enum class page_checks {
    screen_and_printer,  // screen: past 22 lines; printer: past LINE_PER_PAGE
    printer_only,
    none,
};

// How a section starts on the screen.
enum class screen_start {
    clear,  // a cleared screen
    keep,   // below what the screen shows
};

// The body of a section. Construction starts the page and prints the heading;
// finish() emits a pending partial line and the closing rule.
class section_writer {
public:
    section_writer(heading_routine head, short file_or_scr, short reserve, int per_line = 1,
                   int slot_width = 0, page_checks checks = page_checks::screen_and_printer,
                   screen_start start = screen_start::clear);

    // The slot of the next record: line + slot_width * k. Slot 0 starts a
    // blank line.
    char* slot();
    // The record in the current slot is written; a full line is emitted.
    void end_record();
    // Emits `line` as a data line with the section's page checks.
    void emit_line();
    // The same with other page checks for this one line.
    void emit_line(page_checks checks);
    // The screen check alone: past 22 lines, a screen page turn and the heading again.
    void screen_check();
    // Emits the line of a partly filled last slot row, if any, then the closing rule.
    void finish();
    // Emits a rule counted as a data line, with the section's page checks.
    void emit_rule();
    // Screen mode: turns the screen page and prints the heading again.
    void screen_break();

    short mode() const { return file_or_scr_; }

    char line[LINE_SIZE];

private:
    void after_line(bool count_screen, page_checks checks);
    void heading_again();

    heading_routine head_;
    short file_or_scr_;
    int per_line_;
    int slot_width_;
    page_checks checks_;
    short heading_lines_ = 0;
    short scr_line_ = 0;
    int records_ = 0;  // records placed in slots so far
};

// Printer mode: a new page when fewer than `reserve` lines are left on this one.
void printer_reserve(short file_or_scr, short reserve);
// Counts written lines; in printer mode past the page end, a page break after
// which the lines count from 0 and no heading is repeated.
void count_lines_no_heading(short file_or_scr, short lines = 1);
// The closing rule of a block, counted; in printer mode past the page end, a new page.
void close_block(short file_or_scr);

// A block text or column-header line: 78 characters from bar to bar, checked
// when compiled.
template <std::size_t N>
consteval const char* frame_text(const char (&text)[N]) {
    static_assert(N == 79, "a frame text is 78 characters");
    return text;
}

// Copies `text` with its terminator to `at`: the column after it prints blank.
void put_text(char* at, const char* text);
// Vertical bars at the given columns from `base`.
void put_bars(char* base, std::initializer_list<int> columns);
