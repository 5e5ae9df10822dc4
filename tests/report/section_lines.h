// Expected report lines and a blank database image for the section tests.
#pragma once

#include <string>

#include "link/var.h"
#include "report/ramtbl2.h"
#include "report/report_fixture.h"

namespace section_lines {

inline const std::string BLANK(79, ' ');
inline const std::string RULE = "  " + std::string(76, '-') + " ";

// `text` printed from column 0, padded with blanks to a full line.
inline std::string padded(const std::string& text) { return (text + BLANK).substr(0, 79); }

// A title as a heading prints it: from column 1, so it begins with three blanks.
inline std::string title(const std::string& text) { return padded(" " + text); }

// A block text or column-header line as printed: its bars at columns 1 and 78 blank.
inline std::string framed(const std::string& text) {
    std::string line = " " + text;
    line[1] = ' ';
    line[78] = ' ';
    return line;
}

// A key line of MMC71 or MMC72 whose six keys, from `first`, call nothing.
inline std::string none_line(int first) {
    std::string line;
    for (int key = first; key < first + 6; ++key) {
        line += (key == first ? "  " : "|") + std::to_string(key / 10) + std::to_string(key % 10) +
                "| NONE    ";
    }
    return line;
}

// A cleared image with no port of any kind and every directory number blank.
inline void blank_image() {
    clear_image();
    for (bptentry& port : BPORTB) port.KINDPT = static_cast<signed char>(0xFF);
    for (word& number : DIALTB) number = 0xFFFF;
    prn_line = 0;
}

}  // namespace section_lines
