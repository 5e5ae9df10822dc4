// Small database images for the station and group sections, and the lines
// such a section is expected to write.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "report/ramtbl2.h"
#include "report/report_fixture.h"

inline const std::string BLANK(79, ' ');
inline const std::string RULE = "  " + std::string(76, '-') + " ";

// A report line as written: the text from column 0, blank up to column 78.
inline std::string padded(const std::string& text) {
    std::string line = text;
    line.resize(79, ' ');
    return line;
}

// The heading of a section: a blank line, the title, a rule, the column
// headers (their first and last bar at columns 1 and 78 never show), a rule.
inline std::vector<std::string> heading(const std::string& title,
                                        std::initializer_list<std::string> headers) {
    std::vector<std::string> lines{BLANK, padded("   " + title), RULE};
    for (const std::string& header : headers) {
        std::string line = padded(" " + header);
        line[1] = ' ';
        line[78] = ' ';
        lines.push_back(line);
    }
    lines.push_back(RULE);
    return lines;
}

// A whole section in the report file: heading, data lines, closing rule.
inline std::vector<std::string> section(std::vector<std::string> head,
                                        std::initializer_list<std::string> data) {
    for (const std::string& line : data) head.push_back(padded(line));
    head.push_back(RULE);
    return head;
}

// The directory number of a port code, as the digits it prints.
inline void dial(int code, const std::string& digits) {
    unsigned number = 0xFFFF;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        number &= ~(0xFu << (4 * i));
        number |= static_cast<unsigned>(digits[i] - '0') << (4 * i);
    }
    DIALTB[code] = static_cast<std::uint16_t>(number);
}

// An image in which no port is listed and no code has a directory number.
inline void empty_image() {
    clear_image();
    for (int p = 0; p < PORT_COUNT; ++p) BPORTB[p].KINDPT = -1;
    for (auto& number : DIALTB) number = 0xFFFF;
}

inline void station(int p, const std::string& digits, signed char kind = 0) {
    BPORTB[p].KINDPT = kind;
    dial(p, digits);
}

inline void trunk(int p, const std::string& digits) {
    BPORTB[p].KINDPT = 0x10;
    dial(p, digits);
}

// Name codes of a text: letters, digits and blanks.
inline void name_codes(signed char* to, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int code = 0xD0;
        if (c >= 'A' && c <= 'Z') code = 0xD1 + (c - 'A');
        if (c >= '0' && c <= '9') code = 0xF0 + (c - '0');
        to[i] = static_cast<signed char>(code);
    }
}
