// The text page and the BIOS video services on it (page 0, 80 by 25).
#pragma once

#include <cstdint>

namespace pc::hw {

constexpr int text_rows = 25, text_columns = 80;
constexpr int page_bytes = text_rows * text_columns * 2;

// An attribute byte: foreground colour (bit 3 bright), background colour, blink.
constexpr uint8_t attribute_foreground = 0x0F, attribute_bright = 0x08, attribute_background = 0x70,
                  attribute_blink = 0x80;
constexpr int attribute_background_shift = 4;
constexpr uint8_t normal_attribute = 0x07;  // light grey on black

// Cursor shape: start line (high byte), end line (low byte); this bit hides the cursor.
constexpr uint16_t cursor_hidden = 0x2000;

// The page in memory for a video mode: B000h:0000 in mode 7, else B800h:0000.
unsigned char* text_page(int mode);

class video {
public:
    // The state a mode set leaves: page blank in 07h, cursor at 0,0 with the mode's shape.
    void reset(int mode, bool mode_supported);

    int mode() const { return mode_; }
    unsigned char* page() const { return text_page(mode_); }

    void cursor(int& row, int& column) const;
    void set_cursor(int row, int column);
    uint16_t shape() const;
    void set_shape(uint16_t shape);

    // DOS console output at the cursor: CR, LF, backspace, bell; other
    // characters take the attribute in the cell; wrap at column 80; the page
    // scrolls up at the bottom. Returns true for the bell.
    bool teletype(uint8_t ch);
    // Function 0Ah: `count` copies of `ch` from the cursor on, attributes kept, cursor kept.
    void write_at_cursor(uint8_t ch, unsigned count);
    // Functions 06h (up) and 07h (down): 0 lines blanks the window.
    void scroll(bool up, int top, int left, int bottom, int right, int lines, uint8_t attribute);
    // Every cell blank in `attribute`.
    void clear(uint8_t attribute);

private:
    int mode_ = 3;
};

}  // namespace pc::hw
