// Fixture values and expected lines for the tests of the MMC40-67 sections;
// clear_image() is in report_fixture.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "report/ramtbl2.h"

// A report line: `text` padded with blanks to 79 characters.
inline std::string L(const std::string& text) { return text + std::string(79 - text.size(), ' '); }

inline const std::string BLANK(79, ' ');
inline const std::string RULE = "  " + std::string(76, '-') + " ";

// A directory number of up to three digits as DIALTB stores it.
inline word directory_number(const char* digits) {
    std::uint16_t value = 0x0FFF;
    for (int i = 0; i < 3 && digits[i] != '\0'; ++i) {
        value = static_cast<std::uint16_t>(value & ~(0xF << (4 * i)));
        value = static_cast<std::uint16_t>(value | (digits[i] - '0') << (4 * i));
    }
    word w{};
    w = value;
    return w;
}

// The name codes of `text` (blank, A-Z, &!?[], 0-9, :*#$.) into a port's name.
inline void set_name(int port, const char* text) {
    static const char characters[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ&!?[]0123456789:*#$.";
    for (int i = 0; i < 12 && text[i] != '\0'; ++i) {
        const char* at = std::strchr(characters, text[i]);
        BPORTB[port].USRNAM[i] = static_cast<signed char>(0xD0 + (at - characters));
    }
}

// The heading of MMC40-44 in file mode.
inline const std::vector<std::string> MMC42_HEADING = {
    BLANK,
    L("   MMC40,MMC41,MMC42,MMC43,MMC44"),
    RULE,
    L("  TRK| CO/ | TYPE  |          TRUNK ON/OFF         |   RING    |     NAME"),
    L("   NO| PBX |       |-------------------------------|--------------------------"),
    L("     |     |       |1A2|FWD|ROP|TOLL FREE|VOICE MSG| DAY |NIGHT|"),
    RULE,
};

// A signed byte of the image from its stored value.
constexpr signed char B(int stored) { return static_cast<signed char>(stored); }
