// Screen and printer paths of the sections MMC70 to MMC90: what stays on the
// screen after the last clear, how many keys the sections wait for, and where
// the printer pages turn.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/sub.h"
#include "link/var.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "report/prnmmc.h"
#include "report/ramtbl2.h"
#include "report/report_fixture.h"
#include "report/section_lines.h"
#include "support/rig.h"

namespace {

using namespace section_lines;
using lines = std::vector<std::string>;

const std::string FF = "\f";

class Paging : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qv-sections-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        boot();
        blank_image();
        for (kpentry* table : {&KALFTB, &KDXTB, &KGULTB, &KHAWTB, &KAOMTB}) clear_keys(*table);
        for (kpentry& table : KPCVTB) clear_keys(table);
    }

    void TearDown() override {
        pc::machine::power_off();
        LINE_PER_PAGE = 0;
        prn_line = 0;
        std::remove((dir_ + "/lpt1").c_str());
        rmdir(dir_.c_str());
    }

    // A machine with a blank screen, no keys yet and an empty printer file.
    void boot() {
        std::remove((dir_ + "/lpt1").c_str());
        pc::machine::settings s = test_settings(pc::machine::clock_mode::manual);
        s.lpt1 = dir_ + "/lpt1";
        pc::machine::configure(s);
        set_video_ram();
        cls();
        mvcur(0, 0);
    }
    void reboot() {
        pc::machine::power_off();
        boot();
    }

    static void clear_keys(kpentry& table) {
        for (auto& key : table.CKDLTB) {
            key[0] = 95;
            key[1] = key[2] = static_cast<signed char>(0xFF);
        }
    }

    // `waits` keys for the section, then one that it must leave unread.
    static void keys_for(int waits) {
        for (int i = 0; i < waits; ++i) pc::machine::push_key(0x1C, '\r');
        pc::machine::push_key(0x2C, 'z');
        pc::machine::end_keys();
    }
    static bool only_the_last_key_left() { return pc::kbhit() && pc::getch() == 'z'; }

    // The 25 screen rows, each as the 79 columns a report line fills.
    static lines screen() {
        lines rows;
        for (int r = 0; r < 25; ++r) rows.push_back(pc::machine::row_text(r).substr(0, 79));
        return rows;
    }
    // Report lines from row 1 on (a cleared screen starts its first line there).
    static lines screen_of(const lines& shown) {
        lines rows = {BLANK};
        rows.insert(rows.end(), shown.begin(), shown.end());
        rows.resize(25, BLANK);
        return rows;
    }

    // What reached the printer: each line (LF CR and 79 characters) and each form feed.
    lines printed() {
        pc::machine::power_off();
        std::ifstream in(dir_ + "/lpt1", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        lines tokens;
        for (size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\f') {
                tokens.push_back(FF);
                ++i;
            } else if (bytes.compare(i, 2, "\n\r") == 0 && i + 81 <= bytes.size()) {
                tokens.push_back(bytes.substr(i + 2, 79));
                i += 81;
            } else {
                ADD_FAILURE() << "unexpected printer byte at " << i;
                break;
            }
        }
        return tokens;
    }

    static lines slice(const lines& from, size_t first, size_t last) {
        return lines(from.begin() + first, from.begin() + last + 1);
    }
    static lines join(std::initializer_list<lines> parts) {
        lines all;
        for (const lines& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    std::string dir_;
};

// ---------------------------------------------------------------- screen

TEST_F(Paging, NumberingPlanScreenEndsWithTheFeatureBlockAfterFiveKeys) {
    keys_for(5);
    mmc_70(TO_SCREEN);
    EXPECT_TRUE(only_the_last_key_left());
    EXPECT_EQ(screen(), screen_of({
        BLANK,
        framed("|                                 FEATURE                                    |"),
        RULE,
        framed("| FEATURE | NO | FEATURE | NO | FEATURE | NO | FEATURE | NO | FEATURE | NO   |"),
        RULE,
        "     ACC   |    |   ALM   |    |   AMD   |    |   ATH   |    |   BRG   |       ",
        "     CBK   |    |   CMP   |    |   CNF   |    |   COS   |    |   CPS   |       ",
        "     DND   |    |   DOR   |    |   DPC   |    |   EXC   |    |   FAT   |       ",
        "     FLS   |    |   FWA   |    |   FWB   |    |   FWC   |    |   FWN   |       ",
        "     GPC   |    |   HED   |    |   HLD   |    |   IOG   |    |   LNR   |       ",
        "     MPG   |    |   MSA   |    |   MSC   |    |   MSL   |    |   OPR   |       ",
        "     PAG   |    |   SDI   |    |   SNR   |    |   SPD   |    |   UPC   |       ",
        "     VAC   |                                                                   ",
        RULE,
    }));
}

TEST_F(Paging, SystemKeysScreenClearsBeforeTheSixKeyTypeAndWaitsAfterEveryBlock) {
    BPORTB[0].KINDPT = 0;
    BPORTB[1].KINDPT = 2;
    keys_for(3);  // KT-ALPHA, KT-DX, AOM
    mmc_71(TO_SCREEN);
    EXPECT_TRUE(only_the_last_key_left());
    EXPECT_EQ(screen(), screen_of({
        BLANK,
        framed("|  KT-DX                                                                     |"),
        RULE,
        none_line(1),
        RULE,
        BLANK,
        framed("|  AOM                                                                       |"),
        RULE,
        none_line(1),
        none_line(7),
        none_line(13),
        none_line(19),
        none_line(25),
        "  31| NONE    |32| NONE                                                        ",
        RULE,
    }));
}

TEST_F(Paging, SystemKeysClearTheScreenForTypesTwoFourSixAndEightInFileModeToo) {
    struct clear_case {
        int kind;
        bool clears;
    };
    for (const clear_case c : {clear_case{0, false}, clear_case{1, false}, clear_case{2, true},
                               clear_case{3, false}, clear_case{4, true}, clear_case{5, false},
                               clear_case{6, true}, clear_case{7, false}, clear_case{8, true}}) {
        BPORTB[0].KINDPT = static_cast<signed char>(c.kind);
        PUTSTRNG("screen text", 10, 0, CN);
        file_lines(mmc_71);
        EXPECT_EQ(pc::machine::row_text(10).substr(0, 11), c.clears ? std::string(11, ' ') : "screen text")
            << "type " << c.kind;
    }
}

TEST_F(Paging, StationKeysScreenTurnsAfterEveryTwoStations) {
    for (int p : {0, 3, 5}) BPORTB[p].KINDPT = 2;
    DIALTB[5] = 0x0321;
    keys_for(1);  // after the second station; none after the third
    mmc_72(TO_SCREEN);
    EXPECT_TRUE(only_the_last_key_left());
    EXPECT_EQ(screen(), screen_of({
        BLANK,
        title("  MMC72 STATION KEY PROGRAMMING"),
        RULE,
        BLANK,
        "   STN 123 (KDX)                                                               ",
        RULE,
        none_line(1),
        RULE,
    }));
}

TEST_F(Paging, CustomerUseScreenShowsTwoBlocksAPage) {
    keys_for(3);
    mmc_90(TO_SCREEN);
    EXPECT_TRUE(only_the_last_key_left());
    const std::string no_row =
        "  NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO     ";
    EXPECT_EQ(screen(), screen_of({
        BLANK,
        framed("| 60 | 61 | 62 | 63 | 64 | 65 | 66 | 67 | 68 | 69 | 70 | 71 | 72 | 73 | 74   |"),
        RULE,
        framed("|TOLL|TOLL|BPX |AUTH|URG-|WILD|SPD |SYS |rese|rese|NUM |SYS |STN |KEY |reser-|"),
        framed("|DENY|ALOW|CODE|CODE|ENT |CHAR|TOLL|SPD |rved|rved|PLAN|KEY |KEY |TEST| ved  |"),
        RULE,
        no_row,
        RULE,
        BLANK,
        framed("| 75 | 76 | 77 | 78 | 79 | 80 | 81 | 82 | 83 | 84 | 85 | 86 | 87 | 88 | 89   |"),
        RULE,
        framed("|rese|rese|rese|rese|rese|IO  |SMDR|DATA|TRFC|VMAA|VMAA|rese|rese|rese|reser-|"),
        framed("|revd|rved|rved|rved|rved|PARA|OPT |BASE|RPT |PORT|OPT |rved|rved|rved| ved  |"),
        RULE,
        no_row,
        RULE,
    }));
}

TEST_F(Paging, IoAndVmaaSectionsStartOnAClearedScreenAndWaitOnce) {
    BPORTB[0].KINDPT = 0;
    for (mmc_formatter section : {mmc_80, mmc_81, mmc_84, mmc_85}) {
        reboot();
        PUTSTRNG("screen text", 20, 0, CN);
        keys_for(1);
        section(TO_SCREEN);
        EXPECT_TRUE(only_the_last_key_left());
        EXPECT_EQ(pc::machine::row_text(20).substr(0, 11), std::string(11, ' '));
        EXPECT_EQ(pc::machine::row_text(2).substr(0, 6), "   MMC");
    }
}

// ---------------------------------------------------------------- printer

TEST_F(Paging, NumberingPlanPrinterPagesRepeatTheBlockHeading) {
    for (int p : {0, 3, 5, 7, 9, 11}) BPORTB[p].KINDPT = 0;
    for (int p : {2, 14}) BPORTB[p].KINDPT = 0x10;
    const lines file = file_lines(mmc_70);
    ASSERT_EQ(file.size(), 51u);

    LINE_PER_PAGE = 12;
    prn_line = 0;
    mmc_70(TO_PRINTER);
    EXPECT_EQ(printed(), join({slice(file, 0, 10), {FF}, slice(file, 11, 17), {FF},
                               slice(file, 18, 26), {FF}, slice(file, 27, 36), {FF},
                               slice(file, 37, 49), {RULE, FF}, slice(file, 37, 41),
                               slice(file, 50, 50)}));
}

TEST_F(Paging, SystemKeysPrinterPagesGoOnWithoutHeading) {
    BPORTB[0].KINDPT = 0;
    const lines file = file_lines(mmc_71);
    ASSERT_EQ(file.size(), 21u);

    LINE_PER_PAGE = 8;
    prn_line = 0;
    mmc_71(TO_PRINTER);
    EXPECT_EQ(printed(), join({slice(file, 0, 8), {RULE, FF}, slice(file, 9, 17), {RULE, FF},
                               slice(file, 18, 20)}));
}

TEST_F(Paging, SystemKeysTestThePrinterReserveForEveryTypeButSix) {
    for (int kind : {5, 6}) {
        BPORTB[0].KINDPT = static_cast<signed char>(kind);
        LINE_PER_PAGE = 20;
        prn_line = 15;
        mmc_71(TO_PRINTER);
        const lines got = printed();
        ASSERT_GE(got.size(), 6u);
        EXPECT_EQ(got[1], title("  MMC71 SYSTEM KEY PROGRAMMING"));
        if (kind == 5) {
            EXPECT_EQ(got[3], FF);
            EXPECT_EQ(got[5], framed("|  KT-GUL                                                                    |"));
        } else {
            EXPECT_EQ(got[4], framed("|  KT-HAW                                                                    |"));
        }
        reboot();
    }
}

TEST_F(Paging, StationKeysPrinterReserveAndPageTurnWithoutHeading) {
    BPORTB[0].KINDPT = 11;
    const lines file = file_lines(mmc_72);
    ASSERT_EQ(file.size(), 13u);

    LINE_PER_PAGE = 6;
    prn_line = 0;
    mmc_72(TO_PRINTER);
    EXPECT_EQ(printed(), join({slice(file, 0, 3), {FF}, slice(file, 4, 10), {RULE, FF},
                               slice(file, 11, 12)}));
}

TEST_F(Paging, StationKeysNeedNineLinesForTheStationLine) {
    for (int p : {0, 1, 2}) BPORTB[p].KINDPT = 1;
    const lines file = file_lines(mmc_72);
    ASSERT_EQ(file.size(), 21u);

    // The third station's blank line is the 16th line of the page: 4 lines are left.
    LINE_PER_PAGE = 20;
    prn_line = 0;
    mmc_72(TO_PRINTER);
    EXPECT_EQ(printed(), join({slice(file, 0, 15), {FF}, slice(file, 16, 20)}));
}

TEST_F(Paging, OneLineSectionTurnsThePageAndRepeatsItsHeading) {
    const lines file = file_lines(mmc_85);
    ASSERT_EQ(file.size(), 9u);

    LINE_PER_PAGE = 7;
    prn_line = 0;
    mmc_85(TO_PRINTER);
    EXPECT_EQ(printed(), join({{FF}, slice(file, 0, 7), {RULE, FF}, slice(file, 0, 6),
                               slice(file, 8, 8), {FF}}));
}

TEST_F(Paging, CustomerUseBlockStartsANewPageWhenFewerThanNineLinesAreLeft) {
    const lines file = file_lines(mmc_90);
    ASSERT_EQ(file.size(), 50u);

    for (int left : {8, 9}) {
        LINE_PER_PAGE = 100;
        prn_line = static_cast<short>(100 - left);
        mmc_90(TO_PRINTER);
        const lines got = printed();
        ASSERT_GE(got.size(), 12u);
        if (left == 8) {
            EXPECT_EQ(slice(got, 0, 10), join({{FF}, slice(file, 0, 9)}));
        } else {
            // The block ends past the page: a page break, and block 1 goes on without a heading.
            EXPECT_EQ(slice(got, 0, 12), join({slice(file, 0, 9), {RULE, FF}, {file[10]}}));
        }
        // The section ends with a page break whatever the count.
        EXPECT_EQ(slice(got, got.size() - 3, got.size() - 1), join({{file.back()}, {RULE, FF}}));
        reboot();
    }
}

}  // namespace
