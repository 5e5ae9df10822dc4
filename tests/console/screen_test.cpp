// The text page, the cursor and the colour scheme.
#include <gtest/gtest.h>

#include <string>

#include "console/sub.h"
#include "link/main.h"
#include "link/var.h"
#include "platform/pc.h"
#include "support/rig.h"

namespace {

using pc::machine::attribute;
using pc::machine::row_text;

class Screen : public ::testing::Test {
protected:
    machine_scope machine{test_settings()};
    void SetUp() override {
        set_video_ram();
        cls();
    }
    // Every cell of the page shows `c` in `att`.
    static void fill(char c, int att) {
        for (int r = 0; r < 25; ++r)
            for (int col = 0; col < 80; ++col) print_att(r, col, c, att);
    }
};

TEST_F(Screen, PutstrngRunsOnIntoTheNextRow) {
    PUTSTRNG("abc", 0, 78, 0x1E);
    EXPECT_EQ(row_text(0).substr(76), "  ab");
    EXPECT_EQ(row_text(1).substr(0, 2), "c ");
    EXPECT_EQ(attribute(0, 79), 0x1E);
    EXPECT_EQ(attribute(1, 0), 0x1E);
    EXPECT_EQ(attribute(1, 1), static_cast<uint8_t>(CN));
}

TEST_F(Screen, PutstrngLeavesTheCursor) {
    mvcur(7, 3);
    PUTSTRNG("", 2, 2, 0x70);
    PUTSTRNG("text", 2, 2, 0x70);
    int row = -1, column = -1;
    pc::machine::cursor(row, column);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row_text(2).substr(0, 7), "  text ");
}

TEST_F(Screen, DelBoxBlanksItsRectangleOnly) {
    fill('x', 0x1F);
    del_box(24, 0, 24, 79, 0x07);
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    EXPECT_EQ(attribute(24, 0), 0x07);
    EXPECT_EQ(attribute(24, 79), 0x07);
    EXPECT_EQ(row_text(23), std::string(80, 'x'));

    del_box(5, 10, 4, 20, 0x07);  // rows reversed
    del_box(5, 20, 6, 10, 0x07);  // columns reversed
    for (int r = 0; r < 24; ++r) EXPECT_EQ(row_text(r), std::string(80, 'x')) << "row " << r;

    del_box(3, 5, 4, 6, 0x70);
    EXPECT_EQ(row_text(3).substr(4, 4), "x  x");
    EXPECT_EQ(row_text(4).substr(4, 4), "x  x");
    EXPECT_EQ(attribute(4, 6), 0x70);
    EXPECT_EQ(row_text(5).substr(4, 4), "xxxx");
}

TEST_F(Screen, ClsBlanksInNormalColourAndKeepsTheCursor) {
    fill('x', 0x1F);
    mvcur(12, 40);
    cls();
    for (int r = 0; r < 25; ++r) EXPECT_EQ(row_text(r), std::string(80, ' '));
    EXPECT_EQ(attribute(0, 0), static_cast<uint8_t>(CN));
    EXPECT_EQ(attribute(24, 79), static_cast<uint8_t>(CN));
    int row = -1, column = -1;
    pc::machine::cursor(row, column);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(column, 40);
}

TEST_F(Screen, CursorHiddenTwiceIsShownAgainWithItsScanLines) {
    const unsigned shape = getshape();
    EXPECT_EQ(shape, pc::machine::cursor_shape());
    CUROFF();
    CUROFF();
    EXPECT_EQ(pc::machine::cursor_shape(), (shape | 0x2000u) & 0xFFFF);
    CURON();
    EXPECT_EQ(pc::machine::cursor_shape(), shape & 0xDFFF);
    setshape(0x0B0C);
    EXPECT_EQ(getshape(), 0x0B0Cu);
}

TEST(VideoMode, MonochromeDrawsOnItsOwnPage) {
    auto s = test_settings();
    s.video_mode = 7;
    machine_scope machine(s);
    set_video_ram();
    EXPECT_EQ(video_ram, pc::MK_FP(0xB000, 0));
    PUTSTRNG("mono", 1, 0, 0x07);
    EXPECT_EQ(row_text(1).substr(0, 4), "mono");
}

// Starts with the video mode given and sets the video memory.
int video_mode_child(const std::vector<std::string>& args) {
    auto s = test_settings();
    s.video_mode = std::stoi(args.at(0));
    pc::machine::configure(s);
    set_video_ram();
    return 99;  // not reached
}

const bool registered = register_child("video mode", video_mode_child);

TEST(VideoMode, AnOtherModeEndsTheProgramBeforeDrawing) {
    for (int mode : {0, 2}) {
        const int status = run_child("video mode", {std::to_string(mode)});
        EXPECT_EQ(status, 1) << "mode " << mode;
    }
}

TEST(ColourScheme, ColourAndMonochromeSets) {
    color = 0;
    color_set();
    EXPECT_EQ(CN, 0x07);
    EXPECT_EQ(CR, 0x78);
    EXPECT_EQ(CK, 0x07);
    EXPECT_EQ(static_cast<uint8_t>(CW), 0xF8);
    EXPECT_EQ(CH7, 0x78);
    color = 1;
    color_set();
    EXPECT_EQ(CN, 0x3E);
    EXPECT_EQ(CR, 0x5F);
    EXPECT_EQ(CK, 0x3F);
    EXPECT_EQ(static_cast<uint8_t>(CW), 0xCE);
    EXPECT_EQ(CH9, 0x33);
}

TEST(BoxCharacters, CodePage437) {
    english_font();
    const signed char* shapes[] = {&DA, &BF, &C0, &D9, &B3, &C4};
    const int codes[] = {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(static_cast<uint8_t>(*shapes[k]), codes[k]);
}

}  // namespace
