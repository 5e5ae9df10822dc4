/*
 * Lays out report sections as rows of fixed-width slots under a heading that is repeated on each
 * new page or screen. A caller fills the slot it is given and ends the record; a full row is
 * printed and counted, and finish() prints a partly filled one. The printer count prn_line is
 * shared by all sections, while the screen count belongs to one writer.
 */
#include "report/section.h"

#include <cstring>

#include "link/var.h"
#include "platform/pc.h"

void print_section_heading(short& line, short file_or_scr, const char* title,
                           std::initializer_list<const char*> headers) {
    char buffer[LINE_SIZE];
    print_line(1, 78, file_or_scr, 0);
    print_head(1, buffer, title, file_or_scr);
    print_line(1, 78, file_or_scr, 1);
    for (const char* header : headers) print_head(1, buffer, header, file_or_scr);
    if (headers.size() != 0) print_line(1, 78, file_or_scr, 1);
    // Rule, title and rule make 3 lines; headers add themselves and a closing rule, so two headers
    // give 6.
    line = static_cast<short>(headers.size() == 0 ? 3 : 4 + headers.size());
}

section_writer::section_writer(heading_routine head, short file_or_scr, short reserve,
                               int per_line, int slot_width, page_checks checks,
                               screen_start start)
    : head_(head),
      file_or_scr_(file_or_scr),
      per_line_(per_line),
      slot_width_(slot_width),
      checks_(checks) {
    std::memset(line, ' ', LINE_SIZE);
    if (file_or_scr_ == TO_SCREEN && start == screen_start::clear) scr_initial();
    // Must precede the heading, which would otherwise be printed before the page is changed.
    printer_reserve(file_or_scr_, reserve);
    head_(heading_lines_, file_or_scr_);
    prn_line += heading_lines_;
    scr_line_ = heading_lines_;
}

// With 2 records per line and width 39, record 5 gets k = 1 and line + 39. Only slot 0 blanks the
// row, so earlier slots survive.
char* section_writer::slot() {
    const int k = records_ % per_line_;
    if (k == 0) std::memset(line, ' ', LINE_SIZE);
    return line + slot_width_ * k;
}

void section_writer::end_record() {
    ++records_;
    if (records_ % per_line_ == 0) emit_line();
}

void section_writer::emit_line() { emit_line(checks_); }

void section_writer::emit_line(page_checks checks) {
    print_data(line, file_or_scr_);
    after_line(true, checks);
}

void section_writer::after_line(bool count_screen, page_checks checks) {
    if (count_screen) ++scr_line_;
    ++prn_line;
    if (checks == page_checks::none) return;
    if (file_or_scr_ == TO_PRINTER && prn_line > LINE_PER_PAGE) {
        chk_formfeed(prn_line);
        heading_again();
        // The new page already holds the heading, so counting restarts from its length, which
        // head_ has just set again.
        prn_line = heading_lines_;
    } else if (checks == page_checks::screen_and_printer && count_screen) {
        screen_check();
    }
}

void section_writer::screen_check() {
    // After a 4-line heading, the 19th row makes the count 23 and breaks the screen.
    if (scr_line_ > 22) screen_break();
}

void section_writer::heading_again() { head_(heading_lines_, file_or_scr_); }

void section_writer::finish() {
    if (records_ % per_line_ != 0) {
        // The last row skips the screen count, so no screen break comes between it and the closing
        // rule.
        print_data(line, file_or_scr_);
        after_line(false, checks_);
    }
    close_block(file_or_scr_);
    if (file_or_scr_ == TO_SCREEN) pc::getch();
}

void section_writer::emit_rule() {
    print_line(1, 78, file_or_scr_, 1);
    after_line(true, checks_);
}

void section_writer::screen_break() {
    if (file_or_scr_ != TO_SCREEN) return;
    scr_scroll(file_or_scr_);
    heading_again();
    scr_line_ = heading_lines_;
}

void printer_reserve(short file_or_scr, short reserve) {
    if (file_or_scr == TO_PRINTER && LINE_PER_PAGE - prn_line < reserve) title_formfeed();
}

void count_lines_no_heading(short file_or_scr, short lines) {
    prn_line = static_cast<short>(prn_line + lines);
    if (file_or_scr == TO_PRINTER && prn_line > LINE_PER_PAGE) chk_formfeed(prn_line);
}

void close_block(short file_or_scr) {
    print_line(1, 78, file_or_scr, 2);
    ++prn_line;
    if (file_or_scr == TO_PRINTER && prn_line > LINE_PER_PAGE) title_formfeed();
}

// The terminating zero is copied too: 5 characters at column 10 write columns 10 to 15.
void put_text(char* at, const char* text) { std::strcpy(at, text); }

void put_bars(char* base, std::initializer_list<int> columns) {
    for (int column : columns) base[column] = '|';
}
