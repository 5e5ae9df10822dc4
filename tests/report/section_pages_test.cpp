// Station sections on the screen and on the printer, with their page turns.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "console/sub.h"
#include "link/var.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "report/prnmmc.h"
#include "report/station_image.h"
#include "support/rig.h"

namespace {

const auto MMC22_HEADING = heading(
    "MMC22:CUSTOMER ON/OFF",
    {"|STN|  BGM  |  DND  |  DOOR  |  HUNT  |  MIKE  |PAGE USE|PAGE RECEIVE| SMDR  |"});
const auto MMC31_HEADING = heading(
    "MMC31:TRUNK USE",
    {"| STN |TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW |"});

// Keys '1', '2', ... for the waits, then no more: a wait past them gets ESC.
void keys(int count) {
    for (int k = 0; k < count; ++k) pc::machine::push_key(0x02 + k, '1' + k);
    pc::machine::end_keys();
}

std::string mmc22_line(int p) {
    return padded("  " + std::to_string(201 + p) +
                  "|  OFF  |  OFF  |  OFF   |  OFF   |  OFF   |   OFF  |    OFF     |  OFF");
}

void stations(int count) {
    empty_image();
    for (int p = 0; p < count; ++p) station(p, std::to_string(201 + p));
}

class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs the tests of this program side by side: a file each.
        printer_file_ = ::testing::TempDir() + "qv_section_pages_lpt1_" + std::to_string(getpid());
        std::remove(printer_file_.c_str());
        pc::machine::settings s = test_settings(pc::machine::clock_mode::skip_idle);
        s.lpt1 = printer_file_;
        pc::machine::configure(s);
        set_video_ram();
    }
    void TearDown() override {
        pc::machine::power_off();
        std::remove(printer_file_.c_str());
    }

    // The screen rows from `first` on, as many as `count`, without column 79.
    static std::vector<std::string> screen(int first, int count) {
        std::vector<std::string> rows;
        for (int r = first; r < first + count; ++r) rows.push_back(pc::machine::row_text(r).substr(0, 79));
        return rows;
    }

    std::string printed() {
        pc::machine::power_off();
        std::ifstream in(printer_file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string printer_file_;
};

// Lines as the printer gets them: line feed, carriage return, the 79 columns.
std::string printer_lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += "\n\r" + line;
    return bytes;
}

TEST_F(Pages, ScreenTurnsThePagePast22LinesAndWaitsAtTheEnd) {
    stations(20);
    keys(3);
    mmc_22(TO_SCREEN);
    // The heading and 18 lines make 23: the page turns, the heading comes again
    // and the last two stations follow it.
    std::vector<std::string> expected{BLANK};
    for (const auto& line : MMC22_HEADING) expected.push_back(line);
    expected.push_back(mmc22_line(18));
    expected.push_back(mmc22_line(19));
    expected.push_back(RULE);
    expected.push_back(BLANK);
    EXPECT_EQ(screen(0, 10), expected);
    EXPECT_EQ(pc::getch(), '3');  // two keys taken: the page turn and the end
}

TEST_F(Pages, PrinterFeedsBeforeTheHeadingAndPastThePageLength) {
    stations(7);
    LINE_PER_PAGE = 10;
    prn_line = 5;  // fewer lines left than the heading and one line need
    mmc_22(TO_PRINTER);
    EXPECT_EQ(prn_line, 7);

    std::vector<std::string> first_page = MMC22_HEADING;
    for (int p = 0; p < 6; ++p) first_page.push_back(mmc22_line(p));
    first_page.push_back(RULE);
    std::vector<std::string> second_page = MMC22_HEADING;
    second_page.push_back(mmc22_line(6));
    second_page.push_back(RULE);
    EXPECT_EQ(printed(), "\f" + printer_lines(first_page) + "\f" + printer_lines(second_page));
}

TEST_F(Pages, PrinterStartsOnTheCurrentPageAndFeedsAfterAClosingRulePastIt) {
    stations(1);
    LINE_PER_PAGE = 60;
    prn_line = 54;  // six left: the heading and one line fit; the closing rule is line 61
    mmc_22(TO_PRINTER);
    std::vector<std::string> page = MMC22_HEADING;
    page.push_back(mmc22_line(0));
    page.push_back(RULE);
    EXPECT_EQ(printed(), printer_lines(page) + "\f");
    EXPECT_EQ(prn_line, 0);
}

TEST_F(Pages, PrinterReserveIsTheHeadingAndOneLine) {
    const struct {
        const char* name;
        mmc_formatter formatter;
        short reserve;
    } sections[] = {{"MMC00", stn_mmc, 9}, {"MMC11", mmc_11, 8}, {"MMC17", mmc_17, 6},
                    {"MMC21", mmc_21, 6},  {"MMC26", mmc_26, 7}, {"MMC27", mmc_27, 6},
                    {"MMC31", mmc_31, 6},  {"MMC35", mmc_35, 6}, {"MMC39", mmc_39, 6}};
    for (const auto& s : sections) {
        for (const short left : {short(s.reserve - 1), s.reserve}) {
            SetUp();
            stations(1);
            LINE_PER_PAGE = left;  // MMC00 starts the page count from 0
            prn_line = 0;
            s.formatter(TO_PRINTER);
            const std::string bytes = printed();
            ASSERT_FALSE(bytes.empty()) << s.name;
            EXPECT_EQ(bytes[0] == '\f', left < s.reserve) << s.name << " with " << left << " lines left";
        }
    }
}

// Nine stations with seven trunks: two lines each, 18 lines after the heading.
void trunk_use(int station_count) {
    empty_image();
    for (int p = 0; p < station_count; ++p) station(p, std::to_string(201 + p));
    for (int t = 0; t < 7; ++t) trunk(station_count + t, std::to_string(701 + t));
}

std::vector<std::string> trunk_lines(int p) {
    const std::string number = std::to_string(201 + p);
    return {padded("   " + number + " |701|   NN    |702|   NN    |703|   NN    |704|   NN    |705|   NN"),
            padded("   " + number + " |706|   NN    |707|   NN")};
}

TEST_F(Pages, TrunkUseTurnsTheScreenAtTheNextTrunkNotAfterAStationsLastLine) {
    trunk_use(10);
    keys(3);
    mmc_31(TO_SCREEN);
    // Station 209's second line makes 23 lines; the page turns when the first
    // trunk of station 210 is placed.
    std::vector<std::string> expected{BLANK};
    for (const auto& line : MMC31_HEADING) expected.push_back(line);
    for (const auto& line : trunk_lines(9)) expected.push_back(line);
    expected.push_back(RULE);
    EXPECT_EQ(screen(0, 9), expected);
    EXPECT_EQ(pc::getch(), '3');
}

TEST_F(Pages, TrunkUseLastStationPastTheScreenEndsWithoutATurn) {
    trunk_use(9);
    keys(2);
    mmc_31(TO_SCREEN);
    EXPECT_EQ(pc::getch(), '2');  // only the closing wait took a key
    int row = 0, column = 0;
    pc::machine::cursor(row, column);
    EXPECT_EQ(pc::machine::row_text(row).substr(0, 79), RULE);
    EXPECT_EQ(pc::machine::row_text(row - 1).substr(0, 79), trunk_lines(8)[1]);
}

}  // namespace
