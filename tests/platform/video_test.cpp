// The text page, the BIOS video services and DOS console output.
#include <iconv.h>

#include <string>

#include "fixture.h"
#include "platform/cp437.h"

namespace {

using pc::machine::attribute;
using pc::machine::row_text;

// Calls the BIOS video services, prints through DOS and writes straight into the text page, then
// checks that all of them agree on the same page, cursor and BIOS data area. The fixture boots the
// machine before each screen test, with the clock in manual mode, so no test builds on what
// another left on the page. Registers travel by value through video(), which lets a test reuse its
// own set for the next call. The glyph test needs no machine and compares the table with that of
// iconv.
pc::REGS video(uint8_t ah, pc::REGS r = {}) {
    r.h.ah = ah;
    pc::int86(0x10, &r, &r);
    return r;
}

void set_cursor(int row, int column) {
    pc::REGS r{};
    r.h.dh = uint8_t(row);
    r.h.dl = uint8_t(column);
    video(0x02, r);
}

// Each cell is a character byte followed by its attribute, so a row takes 160 bytes and row 5
// starts at offset 800. The segment is that of the colour page, so this does not serve mode 7.
void fill_row(int row, char c, uint8_t att) {
    unsigned char* p = pc::MK_FP(0xB800, uint16_t(row * 160));
    for (int i = 0; i < 80; ++i) {
        p[i * 2] = uint8_t(c);
        p[i * 2 + 1] = att;
    }
}

class screen : public machine_test {
protected:
    void SetUp() override { boot(test_settings(pc::machine::clock_mode::manual)); }
};

TEST_F(screen, boots_in_mode_3_with_a_blank_page) {
    pc::REGS r = video(0x0F);
    EXPECT_EQ(r.h.al, 3);
    EXPECT_EQ(r.h.ah, 80);
    EXPECT_EQ(*pc::MK_FP(0x40, 0x49), 3);
    EXPECT_EQ(row_text(0), std::string(80, ' '));
    EXPECT_EQ(attribute(24, 79), 0x07);
    EXPECT_EQ(pc::machine::cursor_shape(), 0x0607);
}

TEST_F(screen, mode_7_uses_the_monochrome_page) {
    auto s = test_settings(pc::machine::clock_mode::manual);
    s.video_mode = 7;
    // Boots a second time, over the mode 3 machine that SetUp made.
    boot(s);
    EXPECT_EQ(video(0x0F).h.al, 7);
    pc::printf("mono");
    // Seven bytes cover four characters and the three attributes between them. The lengths are
    // explicit because the page is no C string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pc::MK_FP(0xB000, 0)), 7), std::string("m\x07o\x07n\x07o", 7));
    EXPECT_EQ(row_text(0).substr(0, 4), "mono");
}

TEST_F(screen, cursor_position_and_shape) {
    set_cursor(12, 34);
    pc::REGS r = video(0x03);
    EXPECT_EQ(r.h.dh, 12);
    EXPECT_EQ(r.h.dl, 34);
    EXPECT_EQ(r.x.cx, 0x0607);
    EXPECT_EQ(*pc::MK_FP(0x40, 0x50), 34);  // BIOS data area: column, then row
    EXPECT_EQ(*pc::MK_FP(0x40, 0x51), 12);

    pc::REGS shape{};
    shape.x.cx = 0x2607;  // hidden, scan lines kept
    video(0x01, shape);
    EXPECT_EQ(video(0x03).x.cx, 0x2607);
    // The word is stored low byte first: 0x07 at 0x60 and 0x26 at 0x61.
    EXPECT_EQ(pc::MK_FP(0x40, 0x60)[0] | pc::MK_FP(0x40, 0x60)[1] << 8, 0x2607);
}

TEST_F(screen, printf_writes_at_the_cursor_keeping_attributes) {
    fill_row(5, '.', 0x3E);
    set_cursor(5, 10);
    // "Received " is 9 characters and the padded number 5, which makes 14 and takes the cursor
    // from column 10 to 24.
    EXPECT_EQ(pc::printf("Received %5d", 42), 14);
    EXPECT_EQ(row_text(5).substr(8, 20), "..Received    42....");
    EXPECT_EQ(attribute(5, 10), 0x3E);
    int row, column;
    pc::machine::cursor(row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 24);

    // A line break is CR LF; backspace and CR move back, the bell draws nothing.
    pc::printf("\nNO\bX\rY\a");
    EXPECT_EQ(row_text(6).substr(0, 3), "YX ");
    EXPECT_EQ(pc::machine::bells(), 1u);
    pc::machine::cursor(row, column);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(column, 1);
}

TEST_F(screen, printf_wraps_at_column_80_and_scrolls_at_the_bottom) {
    fill_row(0, 'T', 0x07);
    fill_row(24, ' ', 0x1E);
    set_cursor(24, 78);
    // A and B fill columns 78 and 79 of the last row. C has no row to wrap to, so the page
    // scrolls, AB moves to row 23 and C lands at the start of row 24.
    pc::printf("ABC");
    EXPECT_EQ(row_text(23).substr(78), "AB");
    EXPECT_EQ(row_text(24)[0], 'C');
    EXPECT_EQ(attribute(24, 0), 0x1E);
    EXPECT_EQ(row_text(0), std::string(80, ' '));  // row 1 moved up; the top row left
    int row, column;
    pc::machine::cursor(row, column);
    EXPECT_EQ(row, 24);
    EXPECT_EQ(column, 1);
}

TEST_F(screen, teletype_service_and_bell) {
    set_cursor(3, 0);
    for (char c : std::string("ok\r\n")) {
        pc::REGS r{};
        r.h.al = uint8_t(c);
        video(0x0E, r);
    }
    pc::REGS bell{};
    bell.h.al = 0x07;
    video(0x0E, bell);
    EXPECT_EQ(row_text(3).substr(0, 3), "ok ");
    int row, column;
    pc::machine::cursor(row, column);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(pc::machine::bells(), 1u);
    EXPECT_EQ(row_text(4), std::string(80, ' '));
}

TEST_F(screen, write_character_at_cursor_keeps_cursor_and_attributes) {
    fill_row(7, '-', 0x5F);
    set_cursor(7, 2);
    pc::REGS r{};
    r.h.al = '*';
    r.x.cx = 3;
    video(0x0A, r);
    EXPECT_EQ(row_text(7).substr(0, 6), "--***-");
    EXPECT_EQ(attribute(7, 3), 0x5F);
    int row, column;
    pc::machine::cursor(row, column);
    EXPECT_EQ(column, 2);
}

TEST_F(screen, scroll_window_up_and_down) {
    for (int row = 0; row < 25; ++row) fill_row(row, char('a' + row % 26), 0x07);
    // AL is the number of lines, BH the attribute for the rows left blank, CX the top left and DX
    // the bottom right corner. Row 22 takes the letter of row 23, 'a' + 23 = 'x'.
    pc::REGS r{};
    r.h.al = 1;
    r.h.bh = 0x3E;
    r.h.ch = 0;
    r.h.cl = 0;
    r.h.dh = 23;
    r.h.dl = 79;
    video(0x06, r);
    EXPECT_EQ(row_text(0)[0], 'b');
    EXPECT_EQ(row_text(22)[5], 'x');
    EXPECT_EQ(row_text(23), std::string(80, ' '));
    EXPECT_EQ(attribute(23, 40), 0x3E);
    EXPECT_EQ(row_text(24)[0], 'y');  // outside the window

    // After the first scroll, row 10 holds 'l'. Moving columns 5 to 9 down by two puts it in row
    // 12 and blanks rows 10 and 11; columns 4 and 10 lie outside the window and keep their
    // letters.
    r.h.al = 2;
    r.h.ch = 10;
    r.h.cl = 5;
    r.h.dh = 12;
    r.h.dl = 9;
    video(0x07, r);
    EXPECT_EQ(row_text(10).substr(4, 7), "l     l");
    EXPECT_EQ(row_text(12).substr(5, 5), "l" "llll");

    r.h.al = 0;  // whole window blank
    video(0x06, r);
    EXPECT_EQ(row_text(11).substr(4, 7), "m     m");
}

TEST_F(screen, cls_is_built_into_the_command_interpreter) {
    fill_row(9, 'Z', 0x3E);
    set_cursor(9, 9);
    // Neither the case nor the spaces around the name matter. The page gets attribute 0x07 again
    // and the cursor goes home.
    EXPECT_EQ(pc::system(" CLS "), 0);
    EXPECT_EQ(row_text(9), std::string(80, ' '));
    EXPECT_EQ(attribute(9, 0), 0x07);
    int row, column;
    pc::machine::cursor(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
}

TEST(cp437, glyphs_match_the_code_page) {
    // UTF-32LE writes no byte order mark, so each byte gives exactly the four bytes of `out`, read
    // as a little-endian number.
    iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    ASSERT_NE(cd, iconv_t(-1));
    for (int b = 0x20; b < 0x100; ++b) {
        // iconv turns 0x7F and the bytes below 0x20 into control codes, where the screen shows
        // pictures; some of these are checked by hand at the end.
        if (b == 0x7F) continue;
        char in = char(b);
        char32_t out = 0;
        // iconv moves the pointers and lowers the counts, so they are set anew for each byte.
        char* ip = &in;
        char* op = reinterpret_cast<char*>(&out);
        size_t il = 1, ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1)) << b;
        EXPECT_EQ(uint32_t(pc::hw::cp437_glyph(uint8_t(b))), uint32_t(out)) << std::hex << b;
    }
    iconv_close(cd);
    EXPECT_EQ(pc::hw::cp437_glyph(0x00), U' ');
    EXPECT_EQ(pc::hw::cp437_glyph(0x01), U'☺');
    EXPECT_EQ(pc::hw::cp437_glyph(0x1F), U'▼');
    EXPECT_EQ(pc::hw::cp437_glyph(0x7F), U'⌂');
}

}  // namespace
