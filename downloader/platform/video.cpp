#include "platform/video.h"

#include <algorithm>

#include "platform/memory.h"

namespace pc::hw {

namespace {

constexpr int monochrome_mode = 7;
constexpr uint16_t monochrome_segment = 0xB000, colour_segment = 0xB800;
// The cursor shape a mode set leaves: two lines at the foot of the cell.
constexpr uint16_t monochrome_shape = 0x0B0C, colour_shape = 0x0607;
// Control characters of teletype output.
constexpr uint8_t bell = 0x07, backspace = 0x08, line_feed = 0x0A, carriage_return = 0x0D;

}  // namespace

unsigned char* text_page(int mode) {
    return memory() + linear(mode == monochrome_mode ? monochrome_segment : colour_segment, 0);
}

void video::reset(int mode, bool mode_supported) {
    mode_ = mode;
    memory()[bda::video_mode] = uint8_t(mode_supported ? mode : 0);
    poke16(bda::columns, text_columns);
    memory()[bda::active_page] = 0;
    clear(normal_attribute);
    set_cursor(0, 0);
    set_shape(mode == monochrome_mode ? monochrome_shape : colour_shape);
}

void video::cursor(int& row, int& column) const {
    column = memory()[bda::cursor];
    row = memory()[bda::cursor + 1];
}

void video::set_cursor(int row, int column) {
    memory()[bda::cursor] = uint8_t(column);
    memory()[bda::cursor + 1] = uint8_t(row);
}

uint16_t video::shape() const { return peek16(bda::cursor_shape); }
void video::set_shape(uint16_t shape) { poke16(bda::cursor_shape, shape); }

bool video::teletype(uint8_t ch) {
    int row, column;
    cursor(row, column);
    row = std::min(row, text_rows - 1);
    column = std::min(column, text_columns - 1);
    switch (ch) {
    case bell: return true;
    case backspace:
        if (column > 0) --column;
        break;
    case line_feed: ++row; break;
    case carriage_return: column = 0; break;
    default:
        page()[(row * text_columns + column) * 2] = ch;
        if (++column == text_columns) {
            column = 0;
            ++row;
        }
        break;
    }
    if (row == text_rows) {
        uint8_t fill = page()[((text_rows - 1) * text_columns + column) * 2 + 1];
        scroll(true, 0, 0, text_rows - 1, text_columns - 1, 1, fill);
        row = text_rows - 1;
    }
    set_cursor(row, column);
    return false;
}

void video::write_at_cursor(uint8_t ch, unsigned count) {
    int row, column;
    cursor(row, column);
    for (int cell = row * text_columns + column; count && cell < text_rows * text_columns; --count, ++cell)
        page()[cell * 2] = ch;
}

void video::scroll(bool up, int top, int left, int bottom, int right, int lines, uint8_t attribute) {
    bottom = std::min(bottom, text_rows - 1);
    right = std::min(right, text_columns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    unsigned char* p = page();
    auto row_at = [&](int r) { return p + (r * text_columns + left) * 2; };
    size_t width_bytes = size_t(right - left + 1) * 2;
    for (int i = 0; i < height - lines; ++i) {
        int to = up ? top + i : bottom - i;
        int from = up ? to + lines : to - lines;
        std::copy_n(row_at(from), width_bytes, row_at(to));
    }
    for (int i = 0; i < lines; ++i) {
        unsigned char* r = row_at(up ? bottom - i : top + i);
        for (size_t c = 0; c < width_bytes; c += 2) {
            r[c] = ' ';
            r[c + 1] = attribute;
        }
    }
}

void video::clear(uint8_t attribute) {
    unsigned char* p = page();
    for (int i = 0; i < page_bytes; i += 2) {
        p[i] = ' ';
        p[i + 1] = attribute;
    }
}

}  // namespace pc::hw
