// The trunk sections MMC40-44, MMC45 and MMC46 in file mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/var.h"
#include "report/mmc40_67_fixture.h"
#include "report/prnmmc.h"
#include "report/report_fixture.h"

namespace {

using lines = std::vector<std::string>;

// Ports relative to the model's last port P-1; the trunks are 1, 2, 5 and P-1.
class TrunkSections : public ::testing::Test {
protected:
    static constexpr int P = PORT_COUNT;

    void SetUp() override {
        clear_image();
        prn_line = 0;
        // Port 0 is a real port, so zeros left by the clearing would make every group begin with
        // it. The value -1 is no port and ends a list.
        for (signed char& head : TGRPHD) head = -1;
        for (signed char& next : TGRPTB) next = -1;

        BPORTB[0].KINDPT = 0;
        DIALTB[0] = directory_number("100");
        BPORTB[3].KINDPT = 11;  // add-on module
        BPORTB[4].KINDPT = 10;  // neither station nor trunk
        DIALTB[4] = directory_number("704");
        // Kinds 0, 9, 10 and 11 are all present so that the trunk reports have ports to pass over.
        // Only kind 10h is listed as a trunk.
        BPORTB[P - 2].KINDPT = 9;
        DIALTB[P - 2] = directory_number("198");
        DIALTB[P] = directory_number("9");       // trunk group 0
        DIALTB[P + 1] = directory_number("80");  // trunk group 1

        // The expected lines fit bit 4 for PBX, bit 2 for DTMF and bit 5 for the first ON/OFF
        // column: 14h gives PBX and DTMF, 20h just that one ON.
        trunk(1, "701", 0x0014, 0, -1, 3);
        set_name(1, "TRUNK A");
        // Day code P prints the group number 9. PORT_CODE_COUNT is one past the last code and must
        // print as a blank, like -1.
        trunk(2, "702", 0x103B, P, PORT_CODE_COUNT, 9);
        set_name(2, "SALES LINE 2");
        trunk(5, "703", 0x0000, 0, 0, 1);
        trunk(P - 1, "799", 0x0020, -1, P + 1, 2);
        signed char* name = BPORTB[P - 1].USRNAM;
        // Five D0h and five FFh all print as blanks, so the Z comes out in the eleventh place: FFh
        // does not end a name.
        for (int i = 0; i < 5; ++i) name[i] = B(0xD0);
        for (int i = 5; i < 10; ++i) name[i] = B(0xFF);
        name[10] = B(0xEA);  // Z
    }

    // Makes port p a trunk. Day and night are codes of a port or a trunk group whose number the
    // report prints, or -1 for none.
    static void trunk(int p, const char* number, unsigned flags, int day, int night, int disa) {
        BPORTB[p].KINDPT = 0x10;
        DIALTB[p] = directory_number(number);
        btrkbk& t = BPORTB[p].BTRKBK;
        t.BTPFBF = static_cast<std::uint16_t>(flags);
        t.DRNGTB = static_cast<signed char>(day);
        t.NRNGTB = static_cast<signed char>(night);
        t.DISA_LINE = static_cast<signed char>(disa);
    }

    static void no_trunks() {
        // Turns every port into kind 0 and leaves the directory numbers, so a report that went by
        // numbers instead of kinds would still list the trunks.
        for (int p = 0; p < P; ++p) BPORTB[p].KINDPT = 0;
    }
};

// Takes the heading by value, so the constants shared by several tests stay as they are.
lines with(lines heading, const lines& body) {
    heading.insert(heading.end(), body.begin(), body.end());
    heading.push_back(RULE);
    return heading;
}

TEST_F(TrunkSections, Mmc42ShowsEachTrunksOptionsRingStationsAndName) {
    const lines expected = with(MMC42_HEADING, {
        L("  701| PBX | DTMF  |OFF|OFF|OFF|  OFF    |  OFF    | 100 |     | TRUNK A"),
        L("  702| PBX | PULSE |ON |ON |ON |  ON     |  ON     | 9   |     | SALES LINE 2"),
        L("  703| C.O | PULSE |OFF|OFF|OFF|  OFF    |  OFF    | 100 | 100 |"),
        L("  799| C.O | PULSE |ON |OFF|OFF|  OFF    |  OFF    |     | 80  |           Z"),
    });
    EXPECT_EQ(file_lines(mmc_42), expected);
    EXPECT_EQ(prn_line, 12);
}

TEST_F(TrunkSections, WithoutTrunksMmc42AndMmc46PrintHeadingAndClosingRule) {
    no_trunks();
    EXPECT_EQ(file_lines(mmc_42), with(MMC42_HEADING, {}));
    const auto mmc46 = file_lines(mmc_46);
    ASSERT_EQ(mmc46.size(), 6u);
    EXPECT_EQ(mmc46[1], L("   MMC46:ASSIGN DISA LINE"));
    EXPECT_EQ(mmc46[4], RULE);
    EXPECT_EQ(mmc46[5], RULE);
    // Trunk groups are listed whether or not trunks exist: five heading lines, eleven groups and
    // the closing rule.
    EXPECT_EQ(file_lines(mmc_45).size(), 17u);
}

const lines MMC45_HEADING = {
    BLANK,
    L("   MMC45:TRUNK GROUP"),
    RULE,
    L("   NO |    MODE   |                             MEMBER"),
    RULE,
};

TEST_F(TrunkSections, Mmc45ShowsElevenGroupsWithTheirMembers) {
    GSELTP = 1;
    // A list runs from its head through TGRPTB until a value that is no port: -1 after port 5, or
    // the code P + 5 after port 0. A head of P is no port either and leaves group 81 empty. The
    // cycle between P - 1 and P - 2 stops at twelve members, six times 799 and 198. Members need
    // not be trunks, as 198 and 100 show.
    TGRPHD[0] = 1;  // 1, 2, 5, then no port
    TGRPTB[1] = 2;
    TGRPTB[2] = 5;
    TGRPHD[1] = -1;
    TGRPHD[2] = P;  // not a port
    TGRPHD[3] = P - 1;  // a cycle: P-1, P-2, P-1, ...
    TGRPTB[P - 1] = P - 2;
    TGRPTB[P - 2] = P - 1;
    TGRPHD[4] = 0;  // ends at a group code
    TGRPTB[0] = P + 5;
    const lines expected = with(MMC45_HEADING, {
        L("   9  |High to Low|701|702|703|"),
        L("   80 |High to Low|"),
        L("   81 |High to Low|"),
        L("   82 |High to Low|799|198|799|198|799|198|799|198|799|198|799|198|"),
        L("   83 |High to Low|100|"),
        L("   84 |High to Low|"),
        L("   85 |High to Low|"),
        L("   86 |High to Low|"),
        L("   87 |High to Low|"),
        L("   88 |High to Low|"),
        L("   89 |High to Low|"),
    });
    EXPECT_EQ(file_lines(mmc_45), expected);
    EXPECT_EQ(prn_line, 17);
}

TEST_F(TrunkSections, Mmc45ModeIsTheSameOnEveryRowAndErrorOutsideTheTable) {
    TGRPHD[0] = 1;
    TGRPTB[1] = 2;
    TGRPTB[2] = 5;
    // Mode 1 is covered by the test above. Values from 3 on and the negative FFh print ERROR, but
    // the members still follow.
    const struct {
        int stored;
        std::string first_row, last_row;
    } cases[] = {
        {0, L("   9  |DISTRIBUTE |701|702|703|"), L("   89 |DISTRIBUTE |")},
        {2, L("   9  |Low to High|701|702|703|"), L("   89 |Low to High|")},
        {3, L("   9  |ERROR      |701|702|703|"), L("   89 |ERROR      |")},
        {4, L("   9  |ERROR      |701|702|703|"), L("   89 |ERROR      |")},
        {0xFF, L("   9  |ERROR      |701|702|703|"), L("   89 |ERROR      |")},
    };
    for (const auto& c : cases) {
        GSELTP = B(c.stored);
        const auto got = file_lines(mmc_45);
        ASSERT_EQ(got.size(), 17u);
        EXPECT_EQ(got[5], c.first_row) << c.stored;
        // Index 15 is the eleventh group, five heading lines plus ten groups down. Index 16 is the
        // closing rule.
        EXPECT_EQ(got[15], c.last_row) << c.stored;
    }
}

const lines MMC46_HEADING = {
    BLANK,
    L("   MMC46:ASSIGN DISA LINE"),
    RULE,
    L("   TRK NO |          MODE                | TRK NO |          MODE"),
    RULE,
};

// Modes 1, 2 and 3 print night, day and both, and the 9 of trunk 702 prints ERROR. Trunks pair up
// in port order, not by port number: 1 with 2, then 5 with P - 1.
TEST_F(TrunkSections, Mmc46ShowsTwoTrunksPerLine) {
    const lines expected = with(MMC46_HEADING, {
        L("    701   |    DISA BOTH NOGHT AND DAY   |  702   |    ERROR"),
        L("    703   |    DISA IN NIGHT MODE        |  799   |    DISA IN DAY MODE"),
    });
    EXPECT_EQ(file_lines(mmc_46), expected);
    EXPECT_EQ(prn_line, 8);
}

TEST_F(TrunkSections, Mmc46OddNumberOfTrunksLeavesTheLastLineWithTheLeftSlot) {
    // Three trunks remain. The half-filled line still counts as one, so prn_line is 8 as with four
    // trunks.
    BPORTB[P - 1].KINDPT = 0;
    const lines expected = with(MMC46_HEADING, {
        L("    701   |    DISA BOTH NOGHT AND DAY   |  702   |    ERROR"),
        L("    703   |    DISA IN NIGHT MODE"),
    });
    EXPECT_EQ(file_lines(mmc_46), expected);
    EXPECT_EQ(prn_line, 8);
}

TEST_F(TrunkSections, ReportTableReachesTheTrunkSections) {
    EXPECT_EQ(MMC_FUNC[42], &mmc_42);
    EXPECT_EQ(MMC_FUNC[45], &mmc_45);
    EXPECT_EQ(MMC_FUNC[46], &mmc_46);
    // The numbers without a section of their own hold nop1, not a null pointer.
    for (int n : {40, 41, 43, 44, 47, 48, 49}) EXPECT_EQ(MMC_FUNC[n], &nop1) << n;
}

}  // namespace
