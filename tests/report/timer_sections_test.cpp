// The timer and counter sections MMC50-54, MMC56 and MMC57 in file mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "link/var.h"
#include "report/mmc40_67_fixture.h"
#include "report/prnmmc.h"
#include "report/report_fixture.h"

namespace {

using lines = std::vector<std::string>;

// Tests store raw values in the global image fields, run one section formatter through file_lines
// and compare every line it wrote with lines spelled out by hand. The fields are shared by all
// tests, so SetUp clears the image before each one and a test sets only the values it cares about.
// Several tests also read prn_line after the run, which holds the lines the section has counted.
class TimerSections : public ::testing::Test {
protected:
    void SetUp() override {
        clear_image();
        // The tests compare prn_line with absolute counts, such as 29 after MMC50, so a count left
        // over from an earlier test would shift them.
        prn_line = 0;
    }
};

// The heading of a section with one column-header line, the body and the closing rule.
lines section(const char* title, const char* header, const lines& body) {
    // The heading takes five lines, so body line i stands at index 5 + i and a section has the
    // body size plus six lines. The three counters of MMC52 give 9, the count that the all-zero
    // test expects.
    lines all = {BLANK, L(title), RULE, L(header), RULE};
    all.insert(all.end(), body.begin(), body.end());
    all.push_back(RULE);
    return all;
}

// Timers differ in scale as well as in unit. A stored 5 for the door release shows as 500 msec
// (times 100), while 3 for the hook-off time shows as 60 msec and 50 for the longest flash as 1000
// msec (times 20). The others show the stored number itself, in seconds or minutes.
TEST_F(TimerSections, Mmc50PrintsEveryTimerWithItsScaleAndUnit) {
    const struct {
        // A reference member, so the table names the image fields themselves and the loop below
        // writes through it although the table is const. The entries stand in the order of the
        // printed lines. Keep both in step when a timer is added.
        signed char& field;
        int stored;
    } timers[] = {
        {ALMRING_INT_TM, 5}, {ARNGTM, 120},     {ARINTM, 0},        {ARD_RLS_TM, 30},
        {CRCLTM, 45},        {COCOTM, 8},       {DORLTM, 5},        {DRDTTM, 6},
        {FDGTTM, 10},        {SLT_HOFF_TM, 3},  {IDGTTM, 11},       {MMCLTM, 127},
        {ORINTM, 13},        {PAGETM, 14},      {RECL_DISC_TM, 15}, {RECL_RING_TM, 16},
        {RECL_WAIT_TM, 17},  {HRCLTM, 18},      {TRCLTM, 19},       {FLSH_MIN_TM, 10},
        {FLSH_MAX_TM, 50},   {SMDR_PULS_TM, 22}, {SMDR_DTMF_TM, 0xFF},
    };
    for (const auto& t : timers) t.field = B(t.stored);
    const lines expected = section(
        "   MMC50:SYSTEM TIMER",
        "             TIME                                  |           VALUE",
        {
            L("   ALM R INT(Alarm ring interval)                  |              5 sec"),
            L("   ALM R DUR(Alarm ring duration)                  |            120 sec"),
            L("   ARDL INT(Auto redial interval)                  |              0 sec"),
            L("   ARDL RELS(Auto redial release time)             |             30 sec"),
            L("   CBACK NOA(Callback no answer time)              |             45 sec"),
            L("   CO CO DIS(Co to co disconnect time)             |              8 min"),
            L("   DOOR RELS(Door release time)                    |            500 msec"),
            L("   DOR R OFF(Door ring off duration)               |              6 sec"),
            L("   FIRST DGT(First digit wait time)                |             10 sec"),
            L("   HOOK OFF(Hook off time)                         |             60 msec"),
            L("   INTER DGT(Inter digit time)                     |             11 sec"),
            L("   MMC OUT(MMC session time)                       |            127 sec"),
            L("   OFF R INT(Off hook ring interval)               |             13 sec"),
            L("   PAGE MAX(Page duration)                         |             14 sec"),
            L("   RCAL DISC(Recall disconnect time)               |             15 min"),
            L("   RCAL RING(Recall ring length)                   |             16 sec"),
            L("   RCAL WAIT(Recall waiting time)                  |             17 sec"),
            L("   RCAL HOLD(Recall hold time)                     |             18 sec"),
            L("   RCAL TRSF(Recall transfer time)                 |             19 sec"),
            L("   SLT F MIN(Minimum SLT flash time)               |            200 msec"),
            L("   SLT F MAX(Maximum SLT flash time)               |           1000 msec"),
            L("   SMDR PULS(SMDR start time for rotary dialing)   |             22 sec"),
            // The longest label's terminator falls on the bar, which shows; FFh is -1.
            L("   SMDR DTMF(SMDR start time for touchtone dialing)|              ] sec"),
        });
    EXPECT_EQ(file_lines(mmc_50), expected);
    // Five heading lines, 23 timers and the closing rule make 29. The blank line at the top is
    // counted here, unlike those of MMC56.
    EXPECT_EQ(prn_line, 29);
}

TEST_F(TimerSections, Mmc51PrintsCadencesInMillisecondsOrContinuous) {
    // One row for each printed tone, in print order, with steps of 50 msec: 20 shows as 1000 and
    // 19 as 950. FFh in the first place makes the whole row CONTINUOUS and the other three values
    // are ignored, as the 1, 2, 3 of the first row prove. A row of zeros is not continuous and
    // prints four zeros.
    const signed char cadences[7][4] = {
        {B(0xFF), 1, 2, 3}, {20, 10, 0, 4}, {0, 0, 0, 0}, {2, 4, 6, 8},
        {6, 6, 0, 0},       {B(0xFF), 0, 0, 0}, {19, 1, 100, 3},
    };
    std::memcpy(TONRAM, cadences, sizeof cadences);
    // At the scale of 50 a 7 would show as 350, a number found in no expected line, so a read from
    // this table could not go unnoticed.
    std::memset(RNGRAM, 7, sizeof RNGRAM);  // read by no section
    const lines expected = section(
        "   MMC51:TONE/RING CADENCE", "    TONE/RING     |            MODE",
        {
            L("   DIAL TONE      |      CONTINUOUS"),
            L("   RING BACK TONE |      1000   500     0   200"),
            L("   BUSY TONE      |         0     0     0     0"),
            L("   TRSF TONE      |       100   200   300   400"),
            L("   ERROR TONE     |       300   300     0     0"),
            L("   CO LINE RING   |      CONTINUOUS"),
            L("   STATION RING   |       950    50  5000   150"),
        });
    EXPECT_EQ(file_lines(mmc_51), expected);
    EXPECT_EQ(prn_line, 13);
}

// Counters print with two digits and a leading zero: 3 becomes 03 and 12 stays 12. The three
// values differ, so a counter printed on another one's line fails the comparison.
TEST_F(TimerSections, Mmc52PrintsTheThreeCounters) {
    ALM_COUNT = 3;
    ARDATM = 5;
    CAMP_TONE_COUNT = 12;
    const lines expected = section(
        "   MMC52:SYSTEM WIDE COUNTER",
        "             COUNTER                                     |        VALUE",
        {
            L("   ALM COUNTER(Alarm reminder counter)                   |         03"),
            L("   ARDL COUNTER(Auto redial counter)                     |         05"),
            L("   CAMP ON COUNTER(Camp on tone counter)                 |         12"),
        });
    EXPECT_EQ(file_lines(mmc_52), expected);
}

// All ten values are stored in tenths of a second. Lines in msec multiply by 100, and 127 gives
// 12700, which needs more than a signed char to compute. Lines in seconds divide by ten and drop
// the remainder, so 25 shows as 2 sec and a no-ring time of 7 as 0 sec.
TEST_F(TimerSections, Mmc53PrintsTrunkTimersInSecondsOrMilliseconds) {
    CLEARING_TM = 25;
    DISCTM = 7;
    FDGT_DLY_TM = 15;
    PFLSTM = 6;
    DTMF_ON_TM = 1;
    DTMF_OFF_TM = 2;
    NWCLTM = 127;
    NO_RING_TM = 7;
    PAUSTM = 30;
    RDTCTM = 3;
    const lines expected = section(
        "   MMC53:TRUNK WIDE TIMER",
        "             TIME                       |                VALUE",
        {
            L("   CLEARING(Clearing time)              |               2 sec"),
            L("   CO SUPV(CO supervision time)         |             700 msec"),
            L("   F DGT DLY(First digit delay time)    |            1500 msec"),
            L("   FLASH PBX(PBX flash time)            |             600 msec"),
            L("   MFS ON TM(MF sender on time)         |             100 msec"),
            L("   MFS OFF TM(MF sender off time)       |             200 msec"),
            L("   NEW CALL(New call time)              |           12700 msec"),
            L("   NO RING(No ring time)                |               0 sec"),
            L("   PAUSE TM(Pause time)                 |               3 sec"),
            L("   RNG DETCT(Ring detect time)          |             300 msec"),
        });
    EXPECT_EQ(file_lines(mmc_53), expected);
    EXPECT_EQ(prn_line, 16);
}

// Make and break get different values so that swapped columns would show.
TEST_F(TimerSections, Mmc54PrintsMakeAndBreak) {
    PMAKTM = 60;
    PBRKTM = 40;
    const lines expected = section(
        "   MMC54:MAKE/BREAK RATIO",
        "                   MAKE                |                BREAK",
        {L("                    60                 |                  40")});
    EXPECT_EQ(file_lines(mmc_54), expected);
}

TEST_F(TimerSections, Mmc56PrintsDayAndNightStartsOfEachPair) {
    // Each byte holds two decimal digits, so 0x18, 0x30 prints as 1830. The day starts when the
    // night ends: DAY takes the last two bytes of a row and NIGHT the first two, which turns the
    // first row into DAY 0700 and NIGHT 1830. Rows go in pairs to one printed line: 0 and 1 for
    // the weeks, 2 and 3 for the Saturdays, 4 and 5 for the Sundays. A zero row prints 0000 and is
    // not left blank.
    const signed char times[6][4] = {
        // night start hour, minute, night end hour, minute
        {0x18, 0x30, 0x07, 0x00}, {0x22, 0x00, 0x08, 0x15}, {0x13, 0x00, 0x09, 0x00},
        {0x00, 0x00, 0x00, 0x00}, {0x12, 0x45, 0x10, 0x05}, {0x23, 0x59, 0x00, 0x01},
    };
    std::memcpy(AUTO_NIGHT_TB, times, sizeof times);
    // Written out in full because section() knows a single header and this report repeats a blank
    // line, header and rules for each pair.
    const lines expected = {
        BLANK,
        L("   MMC56:ASSIGN AUTO NIGHT TIME"),
        RULE,
        BLANK,
        L("                  WEEK1                |                WEEK2"),
        RULE,
        L("    DAY  |   0700   | NIGHT |   1830   |  DAY  |   0815   | NIGHT |   2200"),
        RULE,
        BLANK,
        L("                SATURDAY1              |               SATURDAY2"),
        RULE,
        L("    DAY  |   0900   | NIGHT |   1300   |  DAY  |   0000   | NIGHT |   0000"),
        RULE,
        BLANK,
        L("                 SUNDAY1               |                SUNDAY2"),
        RULE,
        L("    DAY  |   1005   | NIGHT |   1245   |  DAY  |   0001   | NIGHT |   2359"),
        RULE,
    };
    EXPECT_EQ(file_lines(mmc_56), expected);
    // Of the 18 lines written three are blank, which leaves 15.
    EXPECT_EQ(prn_line, 15) << "the blank lines are not counted";
}

TEST_F(TimerSections, Mmc57PrintsTheCallCostWithLeadingZeros) {
    // Only the first element names std::pair: the list takes its type from it and the bare braces
    // convert to that type. The cost prints with four digits, so 5 becomes 0005 and 0 still shows
    // as 0000.
    for (const auto& [stored, shown] : {std::pair{5, "0005"}, {1234, "1234"}, {0, "0000"}}) {
        CALL_COST = static_cast<std::uint16_t>(stored);
        const lines expected = {
            BLANK,
            L("   MMC57:CALL COST"),
            RULE,
            L(std::string("         CALL COST                     |          ") + shown),
            RULE,
        };
        EXPECT_EQ(file_lines(mmc_57), expected) << stored;
    }
}

// Zero is a value to print and hides no line. The counts are lines in the file, so MMC56 has 18
// here although prn_line counts 15 for it.
TEST_F(TimerSections, AllZeroImagePrintsEveryLine) {
    const struct {
        mmc_formatter formatter;
        size_t count;
    } sections[] = {{mmc_50, 29}, {mmc_51, 13}, {mmc_52, 9}, {mmc_53, 16},
                    {mmc_54, 7},  {mmc_56, 18}, {mmc_57, 5}};
    for (const auto& s : sections) EXPECT_EQ(file_lines(s.formatter).size(), s.count);
    const auto mmc51 = file_lines(mmc_51);
    // Index 5 is the first line after the heading. A first value of zero, unlike FFh, gives four
    // numbers.
    EXPECT_EQ(mmc51[5], L("   DIAL TONE      |         0     0     0     0"));
}

TEST_F(TimerSections, ReportTableReachesTheTimerSections) {
    // Indexed by n - 50, so nop1 holds the places of 55, 58 and 59. Leaving one out would move
    // every later section to a wrong number.
    const mmc_formatter entries[] = {mmc_50, mmc_51, mmc_52, mmc_53, mmc_54, nop1, mmc_56,
                                     mmc_57, nop1,   nop1};
    for (int n = 50; n <= 59; ++n) EXPECT_EQ(MMC_FUNC[n], entries[n - 50]) << n;
}

}  // namespace
