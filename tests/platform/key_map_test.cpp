// How terminal keys become PC keys.
#include <gtest/gtest.h>

#include <curses.h>

#include "platform/keyboard.h"

namespace {

using pc::hw::key_for_byte;
using pc::hw::key_for_curses;

TEST(key_map, terminal_bytes_become_pc_keys) {
    struct {
        uint8_t byte, scan, ch;
    } cases[] = {
        {'a', 0x1E, 'a'}, {'A', 0x1E, 'A'}, {'y', 0x15, 'y'}, {'n', 0x31, 'n'},  {'p', 0x19, 'p'},
        {'1', 0x02, '1'}, {'0', 0x0B, '0'}, {'$', 0x05, '$'}, {' ', 0x39, ' '},  {'/', 0x35, '/'},
        {0x0D, 0x1C, 0x0D}, {0x0A, 0x1C, 0x0D}, {0x1B, 0x01, 0x1B}, {0x7F, 0x0E, 0x08}, {0x08, 0x0E, 0x08},
        {0x09, 0x0F, 0x09}, {0x01, 0x1E, 0x01}, {0x1A, 0x2C, 0x1A}, {0x03, 0x2E, 0x03},
    };
    for (auto c : cases) {
        auto k = key_for_byte(c.byte);
        EXPECT_EQ(k.scan, c.scan) << int(c.byte);
        EXPECT_EQ(k.ch, c.ch) << int(c.byte);
    }
}

TEST(key_map, function_and_cursor_keys_have_no_character) {
    struct {
        int code;
        uint8_t scan;
    } cases[] = {
        {KEY_F(1), 0x3B}, {KEY_F(3), 0x3D}, {KEY_F(10), 0x44}, {KEY_HOME, 0x47}, {KEY_UP, 0x48},
        {KEY_PPAGE, 0x49}, {KEY_LEFT, 0x4B}, {KEY_RIGHT, 0x4D}, {KEY_END, 0x4F},  {KEY_DOWN, 0x50},
        {KEY_NPAGE, 0x51}, {KEY_IC, 0x52},   {KEY_DC, 0x53},
    };
    for (auto c : cases) {
        auto k = key_for_curses(c.code);
        ASSERT_TRUE(k) << c.code;
        EXPECT_EQ(k->scan, c.scan) << c.code;
        EXPECT_EQ(k->ch, 0) << c.code;
    }
    EXPECT_EQ(key_for_curses(KEY_BACKSPACE)->scan, 0x0E);
    EXPECT_FALSE(key_for_curses(KEY_F(11)));
}

}  // namespace
