// Screen and printer modes of the MMC40-67 sections: key waits, screen page
// turns, printer pages and the printer reserve.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/sub.h"
#include "link/var.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "report/mmc40_67_fixture.h"
#include "report/prnmmc.h"
#include "report/report_fixture.h"
#include "support/rig.h"

namespace {

using lines = std::vector<std::string>;

class Mmc40To67Pages : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs the cases in parallel processes: one printer file each.
        printer_file = ::testing::TempDir() + "lpt1_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(getpid());
        std::remove(printer_file.c_str());
        pc::machine::settings s = test_settings(pc::machine::clock_mode::real);
        s.lpt1 = printer_file;
        pc::machine::configure(s);
        set_video_ram();  // as the program's start-up does
        clear_image();
        prn_line = 0;
    }

    void TearDown() override {
        pc::machine::power_off();
        LINE_PER_PAGE = 0;
        std::remove(printer_file.c_str());
    }

    // Everything sent to the printer; the machine is shut down to flush it.
    std::string printed() {
        pc::machine::power_off();
        std::ifstream in(printer_file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Three keys; a section that waits twice leaves the third.
    static void push_three_keys() {
        pc::machine::push_key(0x1E, 'a');
        pc::machine::push_key(0x30, 'b');
        pc::machine::push_key(0x2E, 'c');
        pc::machine::end_keys();
    }

    static std::string row(int r) { return pc::machine::row_text(r).substr(0, 79); }

    std::string printer_file;
};

// Lines as the printer receives them: LF CR, then the 79 characters.
std::string to_printer(const lines& ls) {
    std::string bytes;
    for (const std::string& l : ls) bytes += "\n\r" + l;
    return bytes;
}

const std::string FORM_FEED = "\f";

// Four trunks, 701 to 704, all options off.
void four_trunks() {
    for (int t = 0; t < 4; ++t) {
        BPORTB[t].KINDPT = 0x10;
        BPORTB[t].BTRKBK.DRNGTB = -1;
        BPORTB[t].BTRKBK.NRNGTB = -1;
        const char number[] = {'7', '0', static_cast<char>('1' + t), '\0'};
        DIALTB[t] = directory_number(number);
    }
}

std::string trunk_line(int t) {
    std::string l = L("  70x| C.O | PULSE |OFF|OFF|OFF|  OFF    |  OFF    |     |     |");
    l[4] = static_cast<char>('1' + t);
    return l;
}

lines join(std::initializer_list<lines> parts) {
    lines all;
    for (const lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(Mmc40To67Pages, PrinterStartsANewPageWhenTheReserveDoesNotFit) {
    four_trunks();
    LINE_PER_PAGE = 60;
    prn_line = 53;  // seven lines left, eight needed
    mmc_42(TO_PRINTER);
    EXPECT_EQ(prn_line, 12);
    const lines page = join({MMC42_HEADING,
                             {trunk_line(0), trunk_line(1), trunk_line(2), trunk_line(3), RULE}});
    EXPECT_EQ(printed(), FORM_FEED + to_printer(page));
}

TEST_F(Mmc40To67Pages, PrinterPageTurnEndsThePageAndPrintsTheHeadingAgain) {
    four_trunks();
    LINE_PER_PAGE = 60;
    prn_line = 52;  // eight lines left: the section starts here
    mmc_42(TO_PRINTER);
    EXPECT_EQ(prn_line, 10);
    const std::string expected =
        to_printer(join({MMC42_HEADING, {trunk_line(0), trunk_line(1), RULE}})) + FORM_FEED +
        to_printer(join({MMC42_HEADING, {trunk_line(2), trunk_line(3), RULE}}));
    EXPECT_EQ(printed(), expected);
}

TEST_F(Mmc40To67Pages, PrinterLeavesOutTheBlankLinesOfTheNightTimeBlocks) {
    LINE_PER_PAGE = 100;
    mmc_56(TO_PRINTER);
    EXPECT_EQ(prn_line, 15);
    const std::string times =
        L("    DAY  |   0000   | NIGHT |   0000   |  DAY  |   0000   | NIGHT |   0000");
    const lines expected = {
        BLANK, L("   MMC56:ASSIGN AUTO NIGHT TIME"), RULE,
        L("                  WEEK1                |                WEEK2"), RULE, times, RULE,
        L("                SATURDAY1              |               SATURDAY2"), RULE, times, RULE,
        L("                 SUNDAY1               |                SUNDAY2"), RULE, times, RULE,
    };
    EXPECT_EQ(printed(), to_printer(expected));
}

TEST_F(Mmc40To67Pages, ScreenTurnsMmc50AfterItsEighteenthTimer) {
    push_three_keys();
    mmc_50(TO_SCREEN);
    EXPECT_EQ(pc::getch(), 'c') << "one wait at the page turn and one at the end";
    // The second screen page: the heading again, timers 19 to 23, the closing rule.
    const lines second_page = {
        BLANK,
        L("   MMC50:SYSTEM TIMER"),
        RULE,
        L("             TIME                                  |           VALUE"),
        RULE,
        L("   RCAL TRSF(Recall transfer time)                 |              0 sec"),
        L("   SLT F MIN(Minimum SLT flash time)               |              0 msec"),
        L("   SLT F MAX(Maximum SLT flash time)               |              0 msec"),
        L("   SMDR PULS(SMDR start time for rotary dialing)   |              0 sec"),
        L("   SMDR DTMF(SMDR start time for touchtone dialing)|              0 sec"),
        RULE,
    };
    EXPECT_EQ(row(0), BLANK);
    for (size_t i = 0; i < second_page.size(); ++i) EXPECT_EQ(row(1 + i), second_page[i]) << i;
    EXPECT_EQ(row(1 + second_page.size()), BLANK);
}

TEST_F(Mmc40To67Pages, ScreenTurnsATollTablePastTwentyTwoLines) {
    std::memset(&DENYTB, 0xFF, sizeof DENYTB);
    for (int r = 0; r < 20; ++r) DENYTB.DNALTB[r][0] = 1;
    push_three_keys();
    mmc_60(TO_SCREEN);
    EXPECT_EQ(pc::getch(), 'c') << "one wait at the page turn and one at the end";
    const lines second_page = {
        BLANK,
        L("   MMC60:TOLL DENY TABLE"),
        RULE,
        L("    ENTRY  |    DIGIT      |    BCDE"),
        RULE,
        L("      18   |  1            |    0000"),
        L("      19   |  1            |    0000"),
        RULE,
    };
    for (size_t i = 0; i < second_page.size(); ++i) EXPECT_EQ(row(1 + i), second_page[i]) << i;
    EXPECT_EQ(row(1 + second_page.size()), BLANK);
}

}  // namespace
