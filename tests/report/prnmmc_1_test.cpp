// Station settings, call forward and station speed dial in the report file.
#include <gtest/gtest.h>

#include "link/var.h"
#include "report/prnmmc.h"
#include "report/station_image.h"

namespace {

// heading() turns the title and column rows into the lines expected above the data, and section()
// appends data rows and the closing rule. One column row makes five heading lines, so the first
// data line has index 5; the four rows here make eight.
const auto MMC00_HEADING = heading(
    "MMC00,MMC10,MMC12,MMC14,MMC30",
    {"|STN|LOCK  |ANSWER|           STATION ON/OFF            |    NAME      |TOLL |",
     "|NO.|      |MODE  |-------------------------------------|              |CLASS|",
     "|   |      |      |AUTO|AUTO |HEAD| HOT  |KEY |RING|RING|              |     |",
     "|   |      |      |HOLD|TIMER|SET |KEYPAD|TONE|LINE|FREQ|              |     |"});

const auto MMC11_HEADING = heading(
    "MMC11: CALL FORWARD",
    {"|STN|     DESTINATION     |NO ANS TIME |STN|   DESTINATION       |NO ANS TIME|",
     "|NO.|---------------------|            |NO.|-------------------- |-----------|",
     "|   | ALL | BUSY | NO ANS |            |   | ALL | BUSY | NO ANS |           |"});

const auto MMC17_HEADING = heading(
    "MMC17: STATION SPEED DIAL",
    {"|STN NO |ENTRY NO|                         SPEED DIAL NO                     |"});

TEST(StationSettings, EveryColumnOfAStationLine) {
    empty_image();
    station(0, "201");
    bslcbk& a = BPORTB[0].BSLCBK;
    a.LOCKBF = 0;
    a.ANSMOD = 2;
    a.BSPBF0 = 0x0181;  // auto hold, hot keypad, key tone
    a.BSPFBF = 0x0800;  // auto timer
    // Prints one higher than stored: 2 gives 3, and the 3 at port 5 gives 4. The -1 at port 4
    // gives X.
    a.RPITCH = 2;
    name_codes(BPORTB[0].USRNAM, "JOHN        ");
    // Each half byte is one class letter counted from A, high half first: 0x25 gives C and F. Both
    // halves of the 0x6F below lie outside the letters and print X.
    BPORTB[0].TCLASS = 0x25;

    trunk(1, "701");
    // Kinds 10 and 11 get no line, so the output goes from port 0 straight to port 4.
    BPORTB[2].KINDPT = 10;
    BPORTB[3].KINDPT = 11;

    station(4, "25", 9);
    bslcbk& b = BPORTB[4].BSLCBK;
    b.LOCKBF = -1;
    b.ANSMOD = -1;
    b.BSPBF0 = 0x2000;  // headset
    b.RPITCH = -1;
    // Name codes are not ASCII: F2h is 2, D1h is A and FAh is the colon, while 0x41 and -1 print
    // blank. A blank inside the name does not end it.
    const signed char name[12] = {-14 /*F2h*/, -1, -47 /*D1h*/, 0x41, -48 /*D0h*/, -6 /*FAh*/};
    std::copy(name, name + 12, BPORTB[4].USRNAM);
    BPORTB[4].TCLASS = 0x6F;

    station(5, "203");
    BPORTB[5].BSLCBK.LOCKBF = 1;
    BPORTB[5].BSLCBK.RPITCH = 3;

    // A stale count. A section that added its twelve lines to it would leave 111 and fail the last
    // check.
    prn_line = 99;
    EXPECT_EQ(file_lines(MMC_FUNC[0]),
              section(MMC00_HEADING,
                      {"  201|UNLOCK|VOICE |ON  |ON   |OFF |ON    |ON  |ON  |3   | JOHN         | CF",
                       "  25 |ERROR |ERROR |OFF |OFF  |ON  |OFF   |OFF |OFF |X   | 2 A  :       | XX",
                       "  203|LOCK  |RING  |OFF |OFF  |OFF |OFF   |OFF |OFF |4   |              | AA"}));
    EXPECT_EQ(prn_line, 8 + 3 + 1);  // the first section starts the page count
}

// The trunk is there to show that a port in use which is no station adds no line either.
TEST(StationSettings, DatabaseWithoutStationsWritesHeadingAndClosingRule) {
    empty_image();
    trunk(0, "701");
    EXPECT_EQ(file_lines(stn_mmc), section(MMC00_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_11), section(MMC11_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_17), section(MMC17_HEADING, {}));
}

TEST(CallForward, OddNumberOfStationsLeavesTheRightHalfOfTheLastLineBlank) {
    empty_image();
    dial(FIRST_STATION_GROUP_CODE, "500");
    station(0, "201");
    // 0x01 shows the ALL destination and 0x10 the BUSY one. The 0x10 at port 5 therefore hides ALL
    // although its code 0 is a valid port.
    BPORTB[0].BSLCBK.FWRDID = 0x11;
    BPORTB[0].BSLCBK.FWDPRT[0] = 2;
    BPORTB[0].BSLCBK.FWDPRT[1] = FIRST_STATION_GROUP_CODE;
    BPORTB[0].BSLCBK.FWDPRT[2] = -1;
    BPORTB[0].BSLCBK.FWDTIM = 15;
    trunk(1, "701");
    station(2, "203");  // no flag: ALL and BUSY blank, NO ANS and its time still print
    BPORTB[2].BSLCBK.FWDPRT[0] = 5;
    BPORTB[2].BSLCBK.FWDPRT[1] = 5;
    BPORTB[2].BSLCBK.FWDPRT[2] = 0;
    station(5, "206");
    BPORTB[5].BSLCBK.FWRDID = 0x10;
    BPORTB[5].BSLCBK.FWDPRT[0] = 0;
    BPORTB[5].BSLCBK.FWDPRT[1] = 2;
    // The first value past the port codes prints blank, just as -1 does.
    BPORTB[5].BSLCBK.FWDPRT[2] = PORT_CODE_COUNT;
    BPORTB[5].BSLCBK.FWDTIM = 120;

    EXPECT_EQ(file_lines(MMC_FUNC[11]),
              section(MMC11_HEADING,
                      {"  201| 203 | 500  |        |   15 SEC   |203|     |      |  201   |    0 SEC",
                       "  206|     | 203  |        |  120 SEC"}));
}

TEST(StationSpeedDial, EntriesInUseWithAndWithoutRoute) {
    empty_image();
    dial(PORT_COUNT, "9");
    station(0, "201");
    trunk(1, "701");
    station(2, "203");  // the second station: row 1

    spdentry& routed = STN_SPDTBL[0][0];
    routed.SPDPRT = static_cast<signed char>(PORT_COUNT);
    // Counts bytes of two digits, high half first. An F half prints nothing, so 12h 34h 5Fh gives
    // 12345.
    routed.NOSPNM = 3;
    const signed char digits[3] = {0x12, 0x34, 0x5F};
    std::copy(digits, digits + 3, routed.SPNUMB);
    // Digits alone do not list an entry; its count does, as the -128 further down shows.
    STN_SPDTBL[0][5].SPNUMB[0] = 0x11;  // not in use

    spdentry& full = STN_SPDTBL[1][3];
    full.SPDPRT = 2;
    full.NOSPNM = 20;  // at most 15 bytes print
    for (auto& b : full.SPNUMB) b = 0x98;
    STN_SPDTBL[1][7].SPDPRT = 0;
    STN_SPDTBL[1][7].NOSPNM = -128;  // no digits
    spdentry& unrouted = STN_SPDTBL[1][19];
    // Without a route the number and the dash stay blank, but the digits keep their column.
    unrouted.SPDPRT = -1;
    unrouted.NOSPNM = 1;
    unrouted.SPNUMB[0] = 0x1F;

    EXPECT_EQ(file_lines(MMC_FUNC[17]),
              section(MMC17_HEADING,
                      {"    201  |   00   |  9   - 12345",
                       "    203  |   03   |  203 - 989898989898989898989898989898",
                       "    203  |   07   |  201 -",
                       "    203  |   19   |        1"}));
}

// There are more stations than table rows here. Only the last row and the entry behind it are
// filled, so a walk that went one row too far would add a line and break the size of 7: five
// heading lines, one entry, one rule.
TEST(StationSpeedDial, OnlyTheFirstStationCountStationsHaveRows) {
    clear_image();  // every port a station of kind 0
    for (int p = 0; p < PORT_COUNT; ++p) dial(p, std::to_string(100 + p));
    STN_SPDTBL[STATION_COUNT - 1][0].NOSPNM = 1;
    STN_SPDTBL[STATION_COUNT - 1][0].SPDPRT = -1;
    SYS_SPDTBL[0].NOSPNM = 1;  // lies where a further row would be
    SYS_SPDTBL[0].SPDPRT = -1;

    const auto lines = file_lines(mmc_17);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], padded("    " + std::to_string(100 + STATION_COUNT - 1) + "  |   00   |        00"));
}

}  // namespace
