// The link's single-byte answers, setting menus, tick difference, trace
// window, file-name dialogs and lines-per-page menu.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/sub.h"
#include "console_fixture.h"
#include "link/rxtx.h"
#include "link/rxtx_menus.h"
#include "link/sio.h"
#include "link/var.h"
#include "platform/pc.h"
#include "support/pty_line.h"

namespace {

using LinkMenus = Console;

struct com1_line {
    pty_line com1;
};

class Answers : public com1_line, public Console {
protected:
    Answers() : Console(test_settings(pc::machine::clock_mode::manual, com1.device())) {}
};

TEST_F(Answers, AckAndNakGoOutOnCom1WhateverPortIsBound) {
    speed = 12;
    com1_open();
    comm_port = 1;
    buffcnt = &ss_buffcnt;
    rdbuff = ss_rdbuff;
    SEND_FUNC = SEND_COM2;
    ACK();
    NAK();
    NOP();
    EXPECT_EQ(com1.read(2), (bytes{0x06, 0x07}));
}

struct setting_case {
    int before;
    std::vector<pc_key> keys;
    int result, after;
    const char* shown;
};

TEST_F(LinkMenus, EchoMenuShowsTheSettingAndStartsOnOff) {
    const setting_case cases[] = {
        {1, {K_ENTER}, 1, 0, " ON "},
        {0, {K_DOWN, K_ENTER}, 1, 1, " OFF "},
        {1, {K_ESC}, 0, 1, " ON "},
        {0, {K_CTRL_Z}, 0, 0, " OFF "},
    };
    for (const setting_case& c : cases) {
        SCOPED_TRACE(c.shown);
        reboot();
        echo_on = c.before;
        keys(c.keys);
        EXPECT_EQ(ECHO(), c.result);
        EXPECT_EQ(echo_on, c.after);
        const std::string line = std::string("Current condition : ") + c.shown;
        EXPECT_EQ(row(8).substr(31, line.size() + 1), line + " ");
        EXPECT_EQ(att(8, 31), static_cast<uint8_t>(CK));
        EXPECT_EQ(row(13).substr(38, 5), " ESC ");
        EXPECT_EQ(att(13, 38), static_cast<uint8_t>(CR));
        EXPECT_EQ(row(9).substr(35, 9), "\xDA" + std::string(7, '\xC4') + "\xBF");
        EXPECT_EQ(row(10).substr(35, 9), "\xB3  OFF  \xB3");
        EXPECT_EQ(row(11).substr(35, 9), "\xB3  ON   \xB3");
        EXPECT_EQ(row(12)[43], '\xD9');
    }
    echo_on = 0;
}

TEST_F(LinkMenus, DeleteKeyMenuChangesItsOwnSetting) {
    echo_on = 0;
    del_enable = 0;
    keys({K_END, K_ENTER});
    EXPECT_EQ(DEL_KEY(), 1);
    EXPECT_EQ(del_enable, 1);
    EXPECT_EQ(echo_on, 0);
    del_enable = 0;
}

struct name_case {
    std::vector<pc_key> keys;
    int result;
    const char* name;  // f_name when a name was entered
};

TEST_F(LinkMenus, FileNameDialog) {
    const name_case cases[] = {
        {{K_ENTER}, -1, nullptr},
        {typed("report.txt") + std::vector{K_ENTER}, 1, "report.txt"},
        {typed("a b;c") + std::vector{K_ENTER}, 1, "a b;c"},
        {typed("abc") + std::vector{K_DOWN}, 1, "abc"},
        {{K_DOWN}, -1, nullptr},
        {typed("abc") + std::vector{K_ESC}, -1, nullptr},
        {typed("abc$"), -1, nullptr},
        {typed(std::string(23, 'n')) + std::vector{K_ENTER}, 1, "nnnnnnnnnnnnnnnnnnnnnn"},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.result);
        reboot();
        keys(c.keys);
        EXPECT_EQ(getfile_name(), c.result);
        if (c.name != nullptr) {
            EXPECT_STREQ(f_name, c.name);
            EXPECT_EQ(row(10).substr(34, std::strlen(c.name)), c.name);
            EXPECT_EQ(att(10, 34), static_cast<uint8_t>(CK));
        }
        EXPECT_EQ(row(9)[20], '\xDA');
        EXPECT_EQ(row(11)[59], '\xD9');
        EXPECT_EQ(row(10).substr(20, 13), "\xB3 File name :");
        EXPECT_TRUE(cursor_hidden());
    }
}

TEST_F(LinkMenus, FileNameDialogsWithHelp) {
    keys({K_ESC});
    EXPECT_EQ(getfile_name_disp(), -1);
    EXPECT_EQ(row(14).substr(8, 58), "!!  HELP MESSAGE  : This is previous downloaded hexa file.");
    EXPECT_EQ(att(14, 8), static_cast<uint8_t>(CR));
    EXPECT_EQ(att(14, 10), static_cast<uint8_t>(CK));
    EXPECT_EQ(row(15).substr(10, 56), "                  If you input the file name, it will be");
    EXPECT_EQ(row(16).substr(10, 58), "                  convert to ASCII file,display in screen,");
    EXPECT_EQ(row(17).substr(10, 38), "                  or print to printer ");
    EXPECT_EQ(row(10).substr(22, 11), "File name :");

    reboot();
    keys(typed("x") + std::vector{K_ENTER});
    EXPECT_EQ(getfile_name_down(), 1);
    EXPECT_EQ(row(13).substr(15, 49), "TIP => This is hexa file that download-data saved");
    EXPECT_EQ(att(13, 15), static_cast<uint8_t>(CK));
    EXPECT_TRUE(row(14) == std::string(80, ' '));
}

TEST_F(LinkMenus, LinesPerPageMenu) {
    struct lines_case {
        std::vector<pc_key> keys;
        int result;
    };
    const lines_case cases[] = {
        {{K_ENTER}, 20}, {{K_DOWN, K_DOWN, K_ENTER}, 40}, {{K_UP, K_ENTER}, 60},
        {{K_END, K_UP, K_ENTER}, 50}, {{K_ESC}, 0}, {typed("h") + std::vector{K_ENTER}, 20},
    };
    for (const lines_case& c : cases) {
        SCOPED_TRACE(c.result);
        reboot();
        LINE_PER_PAGE = 66;
        keys(c.keys);
        EXPECT_EQ(SET_LINE_PER_PAGE(), c.result);
        EXPECT_EQ(LINE_PER_PAGE, 66) << "the page length is not changed";
        EXPECT_EQ(row(8).substr(36, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
        EXPECT_EQ(row(9).substr(36, 6), "\xB3 20 \xB3");
        EXPECT_EQ(row(13).substr(36, 6), "\xB3 60 \xB3");
        EXPECT_EQ(row(14).substr(36, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
    }
    LINE_PER_PAGE = 0;
}

TEST_F(LinkMenus, TraceWindowDrawsOnlyWhileADownloadRuns) {
    for (int r = 0; r < 25; ++r) PUTSTRNG(std::string(80, '.').c_str(), r, 0, 0x70);
    std::strcpy(tbuf, "02 ");
    rxtx_flag = 0;
    t_row = 0;
    t_col = 0;
    EXPECT_EQ(disp_rxtx_data(), 0);
    for (int r = 0; r < 25; ++r) EXPECT_EQ(row(r), std::string(80, '.'));
    EXPECT_EQ(att(0, 0), 0x70);
    EXPECT_EQ(t_col, 0);

    rxtx_flag = 1;
    rx_att = 1;
    EXPECT_NE(disp_rxtx_data(), 0);
    EXPECT_EQ(row(0).substr(0, 4), "02 .");
    EXPECT_EQ(att(0, 0), static_cast<uint8_t>(CN));
    EXPECT_EQ(t_col, 3);
    rx_att = 0;
    disp_rxtx_data();
    EXPECT_EQ(att(0, 3), static_cast<uint8_t>(CR));

    // Past column 76 it goes on at the start of the next row, and the trace file gets a line break.
    rxtx_fp = std::tmpfile();
    rxtx_open = 1;
    t_col = 77;
    disp_rxtx_data();
    EXPECT_EQ(t_row, 1);
    EXPECT_EQ(row(1).substr(0, 4), "02 .");
    std::rewind(rxtx_fp);
    EXPECT_EQ(std::fgetc(rxtx_fp), '\n');
    EXPECT_EQ(std::fgetc(rxtx_fp), EOF);
    std::fclose(rxtx_fp);
    rxtx_fp = nullptr;
    rxtx_open = 0;

    // Beyond row 23 rows 0 to 23 scroll up by one, blank in CN.
    PUTSTRNG("mark", 5, 0, 0x70);
    t_row = 23;
    t_col = 77;
    disp_rxtx_data();
    EXPECT_EQ(t_row, 23);
    EXPECT_EQ(t_col, 3);
    EXPECT_EQ(row(4).substr(0, 4), "mark");
    EXPECT_EQ(row(23), "02 " + std::string(77, ' '));
    EXPECT_EQ(att(23, 10), static_cast<uint8_t>(CN));
    EXPECT_EQ(row(24), std::string(80, '.')) << "the key line row stays";

    rxtx_flag = 0;
    t_row = t_col = 0;
    tbuf[0] = '\0';
}

TEST_F(LinkMenus, TimeDifferenceInTicks) {
    struct span {
        unsigned long from, now;
        uint16_t ticks;
    };
    unsigned char count[4];
    t_ptr = count;
    for (const span& s : {span{100, 150, 50}, span{7, 7, 0}, span{0x1FFFB, 0x20005, 10},
                          span{0x1800B0 - 10, 5, 15}, span{0, 0x12345, 0x2345}}) {
        for (int k = 0; k < 4; ++k) count[k] = static_cast<unsigned char>(s.now >> (8 * k));
        s_time = s.from;
        EXPECT_EQ(time_difference(), s.ticks) << s.from << " to " << s.now;
        EXPECT_EQ(dtime, s.ticks);
    }

    // The BIOS tick count itself.
    t_ptr = pc::MK_FP(0x0000, 0x046C);
    pc::clock();
    s_time = static_cast<unsigned long>(t_ptr[0] | t_ptr[1] << 8 | t_ptr[2] << 16) |
             static_cast<unsigned long>(t_ptr[3]) << 24;
    pc::machine::advance_clock(91);
    pc::clock();
    EXPECT_EQ(time_difference(), 91);
    s_time = 0;
}

}  // namespace
