/*
 * Translates terminal bytes and curses codes into pairs of scan code and character. Both
 * translations are stateless lookups; bytes that match nothing keep their value with scan code 0,
 * while unknown curses codes give no key.
 */
#include "platform/keyboard.h"

#include <cctype>
#include <cstring>

#include <curses.h>

namespace pc::hw {

namespace {

// Scan codes of the US keyboard for the printable characters, unshifted and shifted.
struct printable_row {
    const char* chars;
    uint8_t first_scan;
};
// Neighbouring keys have consecutive scan codes, so a row needs only its first: e is at index 2 of
// the row from 10h, giving 12h.
constexpr printable_row rows[] = {
    {"1234567890-=", 0x02}, {"!@#$%^&*()_+", 0x02}, {"qwertyuiop[]", 0x10}, {"QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", 0x1E}, {"ASDFGHJKL:\"~", 0x1E}, {"zxcvbnm,./", 0x2C},   {"ZXCVBNM<>?", 0x2C},
};

// c must not be 0, as strchr would match the end of the first row.
uint8_t scan_for_printable(uint8_t c) {
    if (c == ' ') return 0x39;
    if (c == '\\' || c == '|') return 0x2B;
    for (const auto& r : rows)
        if (const char* p = std::strchr(r.chars, c)) return uint8_t(r.first_scan + (p - r.chars));
    return 0;
}

}  // namespace

pc_key key_for_byte(uint8_t b) {
    switch (b) {
    case 0x1B: return esc_key;
    case 0x0D:
    case 0x0A: return {0x1C, 0x0D};
    case 0x08:
    case 0x7F: return {0x0E, 0x08};
    case 0x09: return {0x0F, 0x09};
    default: break;
    }
    // Byte 03h becomes c, scan code 2Eh. Backspace, Tab and Enter share this range and were taken
    // by the switch above.
    if (b >= 0x01 && b <= 0x1A) return {scan_for_printable(uint8_t('a' + b - 1)), b};  // Ctrl-letter
    if (b >= 0x20 && b < 0x7F) return {scan_for_printable(b), b};
    return {0, b};
}

std::optional<pc_key> key_for_curses(int code) {
    // F3 gives 3Bh + 2 = 3Dh; character 0 marks a key without one.
    if (code >= KEY_F(1) && code <= KEY_F(10)) return pc_key{uint8_t(0x3B + code - KEY_F(1)), 0};
    switch (code) {
    case KEY_HOME: return pc_key{0x47, 0};
    case KEY_UP: return pc_key{0x48, 0};
    case KEY_PPAGE: return pc_key{0x49, 0};
    case KEY_LEFT: return pc_key{0x4B, 0};
    case KEY_RIGHT: return pc_key{0x4D, 0};
    case KEY_END: return pc_key{0x4F, 0};
    case KEY_DOWN: return pc_key{0x50, 0};
    case KEY_NPAGE: return pc_key{0x51, 0};
    case KEY_IC: return pc_key{0x52, 0};
    case KEY_DC: return pc_key{0x53, 0};
    case KEY_BACKSPACE: return pc_key{0x0E, 0x08};
    case KEY_ENTER: return pc_key{0x1C, 0x0D};
    default: return std::nullopt;
    }
}

}  // namespace pc::hw
