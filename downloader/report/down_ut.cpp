// Report line routines and page handling.
#include "report/down_ut.h"

#include <cstring>

#include "console/sub.h"
#include "link/var.h"
#include "platform/pc.h"

namespace {

void printer_put(char c) {
    pc::REGS regs{};
    regs.h.ah = 0x00;
    regs.h.al = static_cast<uint8_t>(c);
    regs.x.dx = 0;  // printer 0
    pc::int86(0x17, &regs, &regs);
}

// Columns 0 to 78 of `line`, after a line break, to the output of `flag`.
void emit(const char* line, short flag) {
    switch (flag) {
    case TO_SCREEN:
        pc::printf("\n%.79s", line);
        break;
    case TO_FILE:
        std::fputc('\n', down_fp);
        for (int i = 0; i < 79; ++i) std::fputc(line[i], down_fp);
        break;
    default:
        printer_put(0x0A);
        printer_put(0x0D);
        for (int i = 0; i < 79; ++i) printer_put(line[i]);
        break;
    }
}

}  // namespace

void print_data(char* buffer, short flag) {
    buffer[1] = ' ';
    buffer[78] = ' ';
    for (int i = 0; i < 79; ++i) {
        if (buffer[i] == '\0') buffer[i] = ' ';
    }
    emit(buffer, flag);
    std::memset(buffer, ' ', LINE_SIZE);
}

void print_head(short var, char* buffer, const char* str, short flag) {
    std::memset(buffer, ' ', LINE_SIZE);
    // What does not fit in the line is left out.
    if (var >= 0 && var < LINE_SIZE) std::memcpy(buffer + var, str, strnlen(str, LINE_SIZE - var));
    print_data(buffer, flag);
}

void print_line(short /*start*/, short /*end*/, short flag, short wich) {
    char line[LINE_SIZE];
    std::memset(line, ' ', LINE_SIZE);
    if (wich == 1 || wich == 2) std::memset(line + 2, '-', 76);
    emit(line, flag);
}

void scr_scroll(short file_or_scr) {
    print_line(1, 78, file_or_scr, 2);
    pc::getch();
    cls();
    mvcur(0, 0);
}

void chk_formfeed(short /*prn_line*/) {
    print_line(1, 78, TO_PRINTER, 2);
    printer_put(0x0C);
    ::prn_line = 0;
}

void title_formfeed() {
    prn_line = 0;
    printer_put(0x0C);
}

void scr_initial() {
    cls();
    mvcur(0, 0);
}

short nop1(short /*flag*/) { return 0; }
