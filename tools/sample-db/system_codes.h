// The telephone system's ways of storing names, numbers and digits.
#pragma once

#include <cstdint>
#include <string_view>

// A name in name codes (D0h + the character's index in the display table),
// padded with the blank D0h. `text` holds capitals, digits, blanks and the
// signs & ! ? [ ] : * # $ . only, at most `size` of them.
void put_name(signed char* field, int size, std::string_view text);

// A directory number of one to three digits as DIALTB holds it: first digit
// in the lowest nibble, nibble Fh where a shorter number has no digit.
std::uint16_t directory_number(std::string_view digits);
inline constexpr std::uint16_t NO_DIRECTORY_NUMBER = 0xFFFF;

// Two decimal digits in one byte, the tens in the high nibble.
signed char bcd(int value);

// Digits packed two to a byte, high nibble first, a last odd digit followed by
// the nibble Fh and the unused bytes FFh. Returns the bytes in use.
int put_bcd_digits(signed char* field, int size, std::string_view digits);

// One digit value 0-9 per byte, FFh after the last digit.
void put_digit_codes(signed char* field, int size, std::string_view digits);

// Sets bit (n mod 8) of byte (n div 8): port n in an access map.
void set_port_bit(signed char* map, int n);
void clear_port_bit(signed char* map, int n);
