// PRNMMC_6: the toll restriction, code and speed-dial sections MMC60-67.
#include <cstddef>
#include <cstring>

#include "report/down_ut.h"
#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/ramtbl2.h"
#include "report/section.h"

namespace {

constexpr int TOLL_ROWS = 250;
constexpr int TOLL_CLASSES = 4;  // B, C, D, E
constexpr signed char NONE = -1;  // FFh: no digit, the end of a code, no route or class

// A toll-table digit code: 0-9 a digit, 12-14 the wild characters X, Y, Z;
// anything else (FFh an empty position) shows blank.
char toll_digit(signed char code) {
    if (code >= 0 && code <= 9) return digit_char(code);
    if (code >= 12 && code <= 14) return str_wild[code - 12];
    return ' ';
}

// Writes the digit codes of `code` up to the first FFh.
template <std::size_t N>
void put_code(char* at, const signed char (&code)[N]) {
    for (std::size_t i = 0; i < N && code[i] != NONE; ++i) at[i] = digit_char(code[i]);
}

// One toll table: its rows in use with their digits and class membership.
void print_toll_table(section_writer& s, const dnalentry& table) {
    char classtb[TOLL_ROWS][TOLL_CLASSES];
    std::memset(classtb, '0', sizeof classtb);
    for (int c = 0; c < TOLL_CLASSES; ++c) {
        // A list holds each row once at most, so a longer walk is a cycle: it ends there.
        int r = static_cast<unsigned char>(table.TBAPTR[TOLL_ROWS][c][1]);
        for (int count = 0; r < TOLL_ROWS && count < TOLL_ROWS; ++count) {
            classtb[r][c] = '1';
            r = static_cast<unsigned char>(table.TBAPTR[r][c][1]);
        }
    }
    for (int r = 0; r < TOLL_ROWS; ++r) {
        if (table.DNALTB[r][0] == NONE) continue;
        char* line = s.slot();
        char2str_3(static_cast<short>(r), line + 5);
        for (int i = 0; i < 11; ++i) line[14 + i] = toll_digit(table.DNALTB[r][i]);
        std::memcpy(line + 32, classtb[r], TOLL_CLASSES);
        put_bars(line, {11, 27});
        s.end_record();
    }
}

void mmc_60_head(short& line, short file_or_scr) {
    print_section_heading(line, file_or_scr, "  MMC60:TOLL DENY TABLE",
                          {"|  ENTRY  |    DIGIT      |    BCDE  "});
}

void mmc_61_head(short& line, short file_or_scr) {
    print_section_heading(line, file_or_scr, "  MMC61:TOLL ALLOW TABLE",
                          {"|  ENTRY  |    DIGIT      |    BCDE    "});
}

void mmc_62_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC62:PBX ACCESS CODE",
        {"| NO |PBX CODE1| NO |PBX CODE2| NO |PBX CODE3| NO |PBX CODE4| NO |PBX CODE5  |"});
}

void mmc_63_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC63:AUTHORIZATION CODE",
        {"|  NO |   CODE   | CLASS |  NO |   CODE   | CLASS |  NO |   CODE   | CLASS   |"});
}

void mmc_64_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC64:OVERRIDE TABLE",
        {"|    NO    |     URGENT CODE                                                 |"});
}

void mmc_65_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC65:ASSIGN WILD CHARACTER",
        {"|WILD CHAR.|     CODE     |WILD CHAR.|     CODE     |WILD CHAR.|     CODE    |"});
}

void mmc_66_head(short& line, short file_or_scr) {
    print_section_heading(line, file_or_scr, "  MMC66:SYSTEM SPEED DIAL TOLL RESTRICTION");
}

void mmc_67_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC67:ASSIGN SYSTEM SPEED DIAL",
        {"| NO |  SPEED DIAL NO                  | NO |  SPEED DIAL NO                 |"});
}

// One system speed-dial entry in the slot at column `b`; its digits stop
// before column `limit`.
void put_speed_dial(char* line, int b, int number, const spdentry& entry, int limit) {
    if (entry.NOSPNM != 0) {
        char2str_2(static_cast<short>(number), line + b + 3);
        if (entry.SPDPRT != NONE) {
            mvtlno(entry.SPDPRT, line + b + 8);
            line[b + 11] = '-';
        }
        const int bytes = entry.NOSPNM < 15 ? entry.NOSPNM : 15;
        for (int j = 0; j < bytes; ++j) {
            char digits[2];
            nibble2byte(entry.SPNUMB[j], digits);
            for (int n = 0; n < 2; ++n) {
                const int column = b + 13 + 2 * j + n;
                if (column < limit) line[column] = digits[n];
            }
        }
    }
    put_bars(line + b, {1, 6});
}

}  // namespace

short mmc_60(short file_or_scr) {
    section_writer s(mmc_60_head, file_or_scr, 8);
    print_toll_table(s, DENYTB);
    s.finish();
    return 0;
}

short mmc_61(short file_or_scr) {
    section_writer s(mmc_61_head, file_or_scr, 8);
    print_toll_table(s, ALLWTB);
    s.finish();
    return 0;
}

short mmc_62(short file_or_scr) {
    section_writer s(mmc_62_head, file_or_scr, 6, 5, 15, page_checks::printer_only);
    for (int i = 0; i < 5; ++i) {
        char* slot = s.slot();
        slot[3] = static_cast<char>('1' + i);
        put_code(slot + 9, PBXCOD[i]);
        put_bars(slot, {1, 6});
        s.end_record();
    }
    s.finish();
    return 0;
}

short mmc_63(short file_or_scr) {
    section_writer s(mmc_63_head, file_or_scr, 6, 3, 25, page_checks::printer_only);
    for (int i = 0; i < 50; ++i) {
        const f_auth_tb& code = F_AUTH_TB[i];
        char* slot = s.slot();
        char2str_2(static_cast<short>(i + 1), slot + 3);
        put_code(slot + 10, code.F_AUTH_CODE);
        if (code.F_AUTH_COS != NONE) slot[22] = table_entry(str_alphabet, code.F_AUTH_COS);
        put_bars(slot, {1, 7, 18});
        s.end_record();
    }
    s.finish();
    return 0;
}

short mmc_64(short file_or_scr) {
    section_writer s(mmc_64_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    for (int i = 0; i < 5; ++i) {
        char* line = s.slot();
        line[6] = static_cast<char>('1' + i);
        put_code(line + 18, EXCEPT_TB[i]);
        line[12] = '|';
        s.end_record();
    }
    s.finish();
    return 0;
}

short mmc_65(short file_or_scr) {
    section_writer s(mmc_65_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    for (int i = 0; i < 3; ++i) {
        char* slot = s.line + 26 * i;
        slot[7] = str_wild[i];
        for (int f = 0; f < 12; ++f) slot[14 + f] = WILD_CHAR_TB[i][f] != 0 ? '1' : '0';
    }
    put_bars(s.line, {12, 27, 38, 53, 64});
    s.emit_line();
    s.finish();
    return 0;
}

short mmc_66(short file_or_scr) {
    section_writer s(mmc_66_head, file_or_scr, 4, 1, 0, page_checks::printer_only);
    put_text(s.line + 1, "| BYPASS TOLL/FOLLOW TOLL  |");
    put_text(s.line + 34, table_entry(str_toll, SATFRE));
    s.emit_line();
    s.finish();
    return 0;
}

short mmc_67(short file_or_scr) {
    section_writer s(mmc_67_head, file_or_scr, 6);
    for (int i = 0; i < 80; i += 2) {
        const spdentry& left = SYS_SPDTBL[i];
        const spdentry& right = SYS_SPDTBL[i + 1];
        put_speed_dial(s.line, 0, i + 20, left, 40);
        put_speed_dial(s.line, 39, i + 21, right, 78);
        if (left.NOSPNM != 0 || right.NOSPNM != 0) {
            s.emit_line();
        } else {
            std::memset(s.line, ' ', LINE_SIZE);
        }
    }
    s.finish();
    return 0;
}
