/*
 * Turns text, numbers and bit positions into the byte layouts of the telephone system's tables.
 * The functions share no state and write only where the caller points. Their preconditions are
 * checked by assert alone, so a build with NDEBUG relies on the callers to keep them.
 */
#include "system_codes.h"

#include <cassert>

namespace {

// Where each character stands in the system's display table.
int display_index(char c) {
    // The ranges join without gaps: blank 0, A-Z 1-26, the five signs 27-31, digits 32-41, the
    // five marks 42-46.
    if (c == ' ') return 0;
    if (c >= 'A' && c <= 'Z') return 1 + (c - 'A');
    if (c >= '0' && c <= '9') return 32 + (c - '0');
    constexpr std::string_view signs = "&!?[]", marks = ":*#$.";
    if (auto k = signs.find(c); k != std::string_view::npos) return 27 + static_cast<int>(k);
    if (auto k = marks.find(c); k != std::string_view::npos) return 42 + static_cast<int>(k);
    assert(!"a character the display table does not have");
    return 0;
}

int digit_value(char c) {
    assert(c >= '0' && c <= '9');
    return c - '0';
}

}  // namespace

void put_name(signed char* field, int size, std::string_view text) {
    assert(static_cast<int>(text.size()) <= size);
    for (int i = 0; i < size; ++i) {
        const int k = i < static_cast<int>(text.size()) ? display_index(text[i]) : 0;
        // The highest index, 46, gives FEh, so a name byte is never FFh.
        field[i] = static_cast<signed char>(0xD0 + k);
    }
}

std::uint16_t directory_number(std::string_view digits) {
    assert(!digits.empty() && digits.size() <= 3);
    std::uint16_t word = 0x0FFF;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // "25" takes the word from 0FFFh to 0FF2h to 0F52h. The top nibble stays 0, so no number
        // equals NO_DIRECTORY_NUMBER.
        word = static_cast<std::uint16_t>((word & ~(0xF << (4 * i))) | digit_value(digits[i]) << (4 * i));
    }
    return word;
}

signed char bcd(int value) {
    assert(value >= 0 && value <= 99);
    return static_cast<signed char>((value / 10) << 4 | value % 10);
}

int put_bcd_digits(signed char* field, int size, std::string_view digits) {
    const int used = static_cast<int>((digits.size() + 1) / 2);
    assert(used <= size);
    for (int i = 0; i < size; ++i) {
        const std::size_t d = 2 * static_cast<std::size_t>(i);
        // "123" becomes 12h 3Fh, then FFh to the end of the field, and two bytes are in use.
        const int high = d < digits.size() ? digit_value(digits[d]) : 0xF;
        const int low = d + 1 < digits.size() ? digit_value(digits[d + 1]) : 0xF;
        field[i] = static_cast<signed char>(high << 4 | low);
    }
    return used;
}

void put_digit_codes(signed char* field, int size, std::string_view digits) {
    assert(static_cast<int>(digits.size()) <= size);
    for (int i = 0; i < size; ++i) {
        field[i] = static_cast<signed char>(i < static_cast<int>(digits.size()) ? digit_value(digits[i]) : 0xFF);
    }
}

void set_port_bit(signed char* map, int n) {
    map[n / 8] = static_cast<signed char>(map[n / 8] | 1 << (n % 8));
}

void clear_port_bit(signed char* map, int n) {
    map[n / 8] = static_cast<signed char>(map[n / 8] & ~(1 << (n % 8)));
}
