// Code page 437 shown as Unicode, with the display glyphs for 01h-1Fh and 7Fh.
#pragma once

#include <cstdint>

namespace pc::hw {

// The character a code page 437 byte shows; 00h shows as a blank.
char32_t cp437_glyph(uint8_t byte);

}  // namespace pc::hw
