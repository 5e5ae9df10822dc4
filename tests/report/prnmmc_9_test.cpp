// The customer-use MMC section (MMC90) in file mode, and the end of the report
// from MMC70 on through the formatter table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/report_fixture.h"
#include "report/section_lines.h"

namespace {

using namespace section_lines;
using lines = std::vector<std::string>;

// A blank image is enough for MMC90. Unlike Mmc7, this fixture starts no machine, so a test here
// that adds keysets and runs MMC71 may need one for the screen clearing.
class Mmc9 : public testing::Test {
protected:
    void SetUp() override { blank_image(); }
};

TEST_F(Mmc9, CustomerUseFlagsInSixBlocks) {
    // The flags sit on block edges, such as 0 and 14 for the first block and 15 and 29 for the
    // second, so a block that starts one flag off would move a YES. The fourth block, 45 to 59,
    // stays all NO.
    for (int n : {0, 14, 15, 29, 44, 60, 89}) CSTMMC[n] = 1;
    // Flag 89 is the last one printed. With these ten set, reading past it would put more lines
    // into the result.
    for (int n = 90; n < 100; ++n) CSTMMC[n] = 1;  // never shown
    // Only the value 1 prints YES here; the 2 in this flag and the 0xFF in flag 5 both print NO.
    CSTMMC[2] = 2;
    CSTMMC[5] = static_cast<signed char>(0xFF);

    const lines expected = {
        BLANK,
        title("  MMC90:CUSTOMER USE MMC"),
        RULE,
        framed("| 00 | 01 | 02 | 03 | 04 | 05 | 06 | 07 | 08 | 09 | 10 | 11 | 12 | 13 | 14   |"),
        RULE,
        framed("|STN |STN |rese|rese|rese|rese|rese|rese|rese|rese|ANS |CALL|STN |RING|STN   |"),
        framed("|LOCK|CODE|rved|rved|rved|rved|rved|rved|rved|rved|MODE|FWD |MISC|FREQ|NAME  |"),
        RULE,
        "  YES |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |YES    ",
        RULE,
        BLANK,
        framed("| 15 | 16 | 17 | 18 | 19 | 20 | 21 | 22 | 23 | 24 | 25 | 26 | 27 | 28 | 29   |"),
        RULE,
        framed("|DATE|KEY |STN |rese|rese|PGM |PGM |CUS |PAGE|BARG|HOT |ARM |VAC |rese|reser-|"),
        framed("|FORM|EXT |SPD |rved|rved|MODE|CODE|MISC|ZONE|E IN|WARM|CLK |MSG |rved| ved  |"),
        RULE,
        "  YES |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |YES    ",
        RULE,
        BLANK,
        framed("| 30 | 31 | 32 | 33 | 34 | 35 | 36 | 37 | 38 | 39 | 40 | 41 | 42 | 43 | 44   |"),
        RULE,
        framed("|STN |TRK |INTE|DOOR|PICK|STN |BOSS|SET |SLT |rese|PBX |TRK |TRK |TRK |TRK   |"),
        framed("|COS |USE |RCOM|RING|GRP |GRP |SECR|AOM |TYPE|rved|LINE|DIAL|MISC|RING|NAME  |"),
        RULE,
        "  NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |YES    ",
        RULE,
        BLANK,
        framed("| 45 | 46 | 47 | 48 | 49 | 50 | 51 | 52 | 53 | 54 | 55 | 56 | 57 | 58 | 59   |"),
        RULE,
        framed("|TRK |DISA|rese|rese|rese|SYS |TONE|SYS |TRK |MAKE|DATE|NITE|rese|rese|reser-|"),
        framed("|GRP |LINE|rved|rved|rved|TIME|RATE|TIME|TIME|DENY|ALOW|CODE|rved|rved|ved   |"),
        RULE,
        "  NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO     ",
        RULE,
        BLANK,
        framed("| 60 | 61 | 62 | 63 | 64 | 65 | 66 | 67 | 68 | 69 | 70 | 71 | 72 | 73 | 74   |"),
        RULE,
        framed("|TOLL|TOLL|BPX |AUTH|URG-|WILD|SPD |SYS |rese|rese|NUM |SYS |STN |KEY |reser-|"),
        framed("|DENY|ALOW|CODE|CODE|ENT |CHAR|TOLL|SPD |rved|rved|PLAN|KEY |KEY |TEST| ved  |"),
        RULE,
        "  YES |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO     ",
        RULE,
        BLANK,
        framed("| 75 | 76 | 77 | 78 | 79 | 80 | 81 | 82 | 83 | 84 | 85 | 86 | 87 | 88 | 89   |"),
        RULE,
        framed("|rese|rese|rese|rese|rese|IO  |SMDR|DATA|TRFC|VMAA|VMAA|rese|rese|rese|reser-|"),
        framed("|revd|rved|rved|rved|rved|PARA|OPT |BASE|RPT |PORT|OPT |rved|rved|rved| ved  |"),
        RULE,
        "  NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |NO  |YES    ",
        RULE,
    };
    EXPECT_EQ(file_lines(mmc_90), expected);
    // The title takes 3 lines, the first block 7, and the other five 8 each because a blank line
    // comes before them: 3 + 7 + 5 * 8 = 50.
    EXPECT_EQ(prn_line, 50);
}

// A plain function, because file_lines_of takes a pointer without arguments. Each slot from 70 up
// is called unchecked, so it must hold a routine; numbers without a section, such as 73, must add
// no title.
void write_from_mmc70() {
    for (int n = 70; n < MMC_COUNT; ++n) MMC_FUNC[n](TO_FILE);
}

TEST_F(Mmc9, ReportFromMmc70EndsWithTheLastRuleOfMmc90) {
    const lines got = file_lines_of(write_from_mmc70);
    std::vector<std::string> titles;
    for (const std::string& line : got) {
        // Titles are padded to the line width, so the trailing blanks are cut before comparing.
        // The search cannot come back empty, since a matching line contains MMC.
        if (line.compare(0, 6, "   MMC") == 0) titles.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    const std::vector<std::string> expected = {
        "   MMC70:DIAL NUMBERING PLAN", "   MMC71 SYSTEM KEY PROGRAMMING",
        "   MMC72 STATION KEY PROGRAMMING", "   MMC80:IO PARAMETER",
        "   MMC81:SMDR OPTION", "   MMC84:ASSIGN VM/AA PORT",
        "   MMC85:VM/AA OPTIONS", "   MMC90:CUSTOMER USE MMC",
    };
    EXPECT_EQ(titles, expected);
    // front() and back() are undefined on an empty vector, so the test has to stop here if nothing
    // was written.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), BLANK);
    // No line break after the last line: the text ends with the rule's column 78.
    EXPECT_EQ(got.back(), RULE);
}

}  // namespace
