// Trunk and intercom use, door ring, pickup and station groups, boss and
// secretary, add-on modules, dial type and data line in the report file.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/prnmmc.h"
#include "report/station_image.h"

namespace {

const auto MMC31_HEADING = heading(
    "MMC31:TRUNK USE",
    {"| STN |TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW |"});
const auto MMC32_HEADING = heading(
    "MMC32:INTERCOM USE",
    {"|STN |STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|"});
const auto MMC33_HEADING = heading(
    "MMC33:ASSIGN DOOR RING",
    {"|DOOR NO|     DAY      |      NIGHT    |DOOR NO|     DAY      |     NIGHT    "});
const auto MMC34_HEADING = heading(
    "MMC34:PICKUP GROUP",
    {"| NO |                                 MEMBER                                |"});
const auto MMC35_HEADING = heading(
    "MMC35:ASSIGN STATION GROUP",
    {"| NO  | RING MODE |OVERFLOW TIME|GROUP TRANS.TIME|OVERFLOW PORT| GROUP TYPE "});
const auto MMC36_HEADING = heading(
    "MMC36:ASSIGN BOSS/SECRATARY",
    {"|  SEC   | BOSS1 | BOSS2 |   SEC   | BOSS1 | BOSS2 |   SEC   | BOSS1 | BOSS2 |"});
const auto MMC37_HEADING = heading(
    "MMC37:ASSIGN ADD-ON MODULE",
    {"|  STN  |   AOM    |  STN  |   AOM    |  STN  |   AOM    |  STN  |   AOM     |"});
// Must stay above the two headings that use it: objects at namespace scope are initialised in the
// order of their definitions, and a string used earlier would not be constructed yet.
const std::string TYPE_HEADER =
    "| STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE    |";
const auto MMC38_HEADING = heading("MMC38:SLT DIAL TYPE", {TYPE_HEADER});
const auto MMC39_HEADING = heading("MMC39:DATA LINE", {TYPE_HEADER});

// Every port numbered 201 + p, none of them listed.
void numbered_image() {
    empty_image();
    for (int p = 0; p < PORT_COUNT; ++p) dial(p, std::to_string(201 + p));
    // Group g answers to 500 + g, so a group's number in the output tells its index.
    for (int g = 0; g < 20; ++g) dial(FIRST_STATION_GROUP_CODE + g, std::to_string(500 + g));
    // 0 is a valid first member, the station at port 0. Without -1 in each head the groups a test
    // leaves alone would be listed too.
    std::fill(PICKHD, PICKHD + 10, -1);
    for (auto& group : BHGPTB) group.HTHEAD = -1;
}

// Stations at ports 0 and 9, trunks 701.. at 2 to 6 and, for seven, at 10 and 11.
void trunk_image(int trunks) {
    empty_image();
    station(0, "201");
    station(9, "210");
    // Trunks print in port order. The gap before 10 and 11 shows that places on the line are
    // counted by trunk, not by port.
    const int ports[7] = {2, 3, 4, 5, 6, 10, 11};
    for (int i = 0; i < trunks; ++i) trunk(ports[i], std::to_string(701 + i));
    // Both maps belong to the trunk and hold one bit per station port: byte port / 8, bit port %
    // 8. Station 9 is therefore byte 1, bits 0x02, and station 0 is byte 0, bits 0x01.
    auto dial_map = [](int p, int byte, int bits) { BPORTB[p].DACCTB[byte] = bits; };
    auto answer_map = [](int p, int byte, int bits) { BPORTB[p].BTRKBK.AACCTB[byte] = bits; };
    dial_map(2, 0, 0x01);  // station 0 dials 701
    answer_map(2, 1, 0x02);  // station 9 answers 701
    dial_map(3, 1, 0x02);
    dial_map(4, 0, 0x01);
    answer_map(4, 0, 0x01);
    // -1 sets all eight bits of a byte, so every station may dial and answer 705.
    for (int byte = 0; byte < 6; ++byte) {
        dial_map(6, byte, -1);
        answer_map(6, byte, -1);
    }
    // Set even when fewer trunks are asked for. Ports 10 and 11 are then no trunks, and their maps
    // must not reach the output.
    dial_map(10, 1, 0x02);
    answer_map(10, 1, 0x02);
    answer_map(11, 0, 0x01);
}

// The first letter is dial, the second answer. 701 has the dial bit of station 0 and the answer
// bit of station 9, so it reads YN for 201 and NY for 210.
TEST(TrunkUse, FiveTrunksGiveOneLinePerStation) {
    trunk_image(5);
    EXPECT_EQ(file_lines(MMC_FUNC[31]),
              section(MMC31_HEADING,
                      {"   201 |701|   YN    |702|   NN    |703|   YY    |704|   NN    |705|   YY",
                       "   210 |701|   NY    |702|   YN    |703|   NN    |704|   NN    |705|   YY"}));
}

// Five trunks fit on a line. The sixth opens another line that repeats the station number, unlike
// the intercom section, which leaves it blank.
TEST(TrunkUse, SevenTrunksGiveTwoLinesPerStationEachWithItsNumber) {
    trunk_image(7);
    EXPECT_EQ(file_lines(mmc_31),
              section(MMC31_HEADING,
                      {"   201 |701|   YN    |702|   NN    |703|   YY    |704|   NN    |705|   YY",
                       "   201 |706|   NN    |707|   NY",
                       "   210 |701|   NY    |702|   YN    |703|   NN    |704|   NN    |705|   YY",
                       "   210 |706|   YY    |707|   NN"}));
}

// Two stations exist and maps are set, yet without a trunk a station gets no line at all.
TEST(TrunkUse, NoTrunksNoDataLine) {
    trunk_image(0);
    EXPECT_EQ(file_lines(mmc_31), section(MMC31_HEADING, {}));
}

TEST(IntercomUse, ThreeStationsOneLineEach) {
    empty_image();
    station(0, "201");
    trunk(1, "701");
    station(2, "203");
    station(9, "210");
    BPORTB[0].DACCTB[0] = 0x01;  // station 0 may call itself
    BPORTB[0].DACCTB[1] = 0x02;  // and station 9 may call station 0
    // The map belongs to the station being called: 0x05 lets stations 0 and 2 call 203, so the Y
    // stands in the 203 column of rows 201 and 203. Reading the caller's map instead would turn
    // the table on its side.
    BPORTB[2].DACCTB[0] = 0x05;
    EXPECT_EQ(file_lines(MMC_FUNC[32]),
              section(MMC32_HEADING, {"  201 |201| Y  |203| Y  |210| N",
                                      "  203 |201| N  |203| Y  |210| N",
                                      "  210 |201| Y  |203| N  |210| N"}));
}

TEST(IntercomUse, FortyStationsFiveLinesEachTheNumberOnTheFirst) {
    const std::string lines_of_201[5] = {
        "  201 |201| Y  |202| N  |203| Y  |204| N  |205| Y  |206| N  |207| Y  |208| N",
        "      |209| Y  |210| N  |211| Y  |212| N  |213| Y  |214| N  |215| Y  |216| N",
        "      |217| Y  |218| N  |219| Y  |220| N  |221| Y  |222| N  |223| Y  |224| N",
        "      |225| Y  |226| N  |227| Y  |228| N  |229| Y  |230| N  |231| Y  |232| N",
        "      |233| Y  |234| N  |235| Y  |236| N  |237| Y  |238| N  |239| Y  |240| N",
    };
    empty_image();
    const int stations = std::min(40, PORT_COUNT);  // every port of QV-270H
    for (int p = 0; p < stations; ++p) {
        station(p, std::to_string(201 + p));
        // Opens every second station to all callers. As the map is the called station's, each row
        // shows the same Y, N pattern whoever calls.
        if (p % 2 == 0) std::fill(BPORTB[p].DACCTB, BPORTB[p].DACCTB + 6, -1);
    }
    const auto lines = file_lines(mmc_32);
    // Eight stations fit on a line, so 40 need five lines each. The division is exact only for a
    // multiple of eight.
    const int per_station = stations / 8;
    ASSERT_EQ(lines.size(), 6u + stations * per_station);
    for (int i = 0; i < per_station; ++i) EXPECT_EQ(lines[5 + i], padded(lines_of_201[i]));
    // The second station starts right after the lines of the first, at index 10 when there are 40
    // stations.
    const std::string second = lines[5 + per_station];
    EXPECT_EQ(second.substr(0, 14), "  202 |201| Y ");
    EXPECT_EQ(lines[6 + per_station].substr(0, 14), "      |209| Y ");
}

// Each door has a day and a night destination, looked up as a port code: 0 gives 201, 9 gives 210
// and the first group code gives 500. The -1 blanks only its own column.
TEST(DoorRing, DestinationWithoutNumberLeavesItsColumnsBlank) {
    numbered_image();
    DOOR_DRTB[0] = -1;
    DOOR_NRTB[0] = 0;
    DOOR_DRTB[1] = FIRST_STATION_GROUP_CODE;
    DOOR_NRTB[1] = 9;
    EXPECT_EQ(file_lines(MMC_FUNC[33]),
              section(MMC33_HEADING,
                      {"   DOOR1 |              |      201      | DOOR2 |     500      |      210"}));
}

TEST(PickupGroup, ElevenMembersFillOneLine) {
    numbered_image();
    // PICKHD holds a group's first port and PICKTB[p] the member after port p, so this chain runs
    // 0, 1 and on to 10, where -1 ends it. Exactly eleven members must not open an empty second
    // line.
    PICKHD[0] = 0;
    for (int p = 0; p < 10; ++p) PICKTB[p] = p + 1;
    PICKTB[10] = -1;
    PICKHD[3] = PORT_COUNT;  // not a port: no line
    PICKHD[4] = -128;
    EXPECT_EQ(file_lines(MMC_FUNC[34]),
              section(MMC34_HEADING,
                      {"   00 |  201 | 202 | 203 | 204 | 205 | 206 | 207 | 208 | 209 | 210 | 211 |"}));
}

TEST(PickupGroup, TwelfthMemberOnALineWithoutGroupNumber) {
    numbered_image();
    PICKHD[7] = 3;
    for (int p = 3; p < 14; ++p) PICKTB[p] = p + 1;
    // A link that is not a port ends the chain just as -1 does. Ports 3 to 14 make twelve members,
    // one more than a line holds.
    PICKTB[14] = PORT_COUNT;
    EXPECT_EQ(file_lines(mmc_34),
              section(MMC34_HEADING,
                      {"   07 |  204 | 205 | 206 | 207 | 208 | 209 | 210 | 211 | 212 | 213 | 214 |",
                       "         215 |"}));
}

TEST(PickupGroup, ACycleShowsPortCountMembersAndEnds) {
    numbered_image();
    // Ports 0 and 1 point at each other, so no link ends the walk; it stops after PORT_COUNT
    // members.
    PICKHD[9] = 0;
    PICKTB[0] = 1;
    PICKTB[1] = 0;
    const auto lines = file_lines(mmc_34);
    // Rounds up: 40 ports would take 50 / 11 = 4 lines, with seven members on the last.
    const int data_lines = (PORT_COUNT + 10) / 11;
    ASSERT_EQ(lines.size(), 6u + data_lines);
    std::string last;
    // Rebuilds the last line. Even places hold 201 and odd ones 202. The nine blanks stand where a
    // first line has the group number, so this needs more than eleven ports.
    for (int i = 11 * (data_lines - 1); i < PORT_COUNT; ++i)
        last += std::string(i % 11 == 0 ? "         " : " ") + (i % 2 == 0 ? "201" : "202") + " |";
    EXPECT_EQ(lines[5 + data_lines - 1], padded(last));
}

TEST(StationGroup, SeventeenAndEighteenMembers) {
    // The second chain ends at port 34, so the tables must hold 35 entries.
    if (PORT_COUNT < 35) GTEST_SKIP() << "needs 35 ports";
    numbered_image();
    bhtentry& first = BHGPTB[0];
    // In order: ring mode and type, overflow port, first member, overflow time, transfer time.
    // Port 20 prints as 221.
    first = {0x13, 20, 0, 15, 120};
    for (int p = 0; p < 16; ++p) HTGPTB[p] = p + 1;
    HTGPTB[16] = -1;
    bhtentry& second = BHGPTB[1];
    // Both halves of 0x25 are outside their tables and print ERROR. The -1 overflow port prints
    // blank, while the -1 transfer time prints a bracket.
    second = {0x25, -1, 17, 0, -1};
    for (int p = 17; p < 34; ++p) HTGPTB[p] = p + 1;
    // Ports 17 to 34 make eighteen members, so the last goes to a second line; the first group's
    // seventeen just fill one.
    HTGPTB[34] = PORT_COUNT;
    BHGPTB[2].HTHEAD = PORT_COUNT;
    EXPECT_EQ(file_lines(MMC_FUNC[35]),
              section(MMC35_HEADING,
                      {"   500 |UNCONDITION|    15 SEC   |     120 SEC    |    221      |VMAA GROUP",
                       "       |201|202|203|204|205|206|207|208|209|210|211|212|213|214|215|216|217|",
                       "   501 |ERROR      |     0 SEC   |       ] SEC    |             |ERROR",
                       "       |218|219|220|221|222|223|224|225|226|227|228|229|230|231|232|233|234|",
                       "        235|"}));
}

TEST(StationGroup, RingModeAndTypeFromTheNibblesLastGroupCode) {
    numbered_image();
    // The low half is the ring mode and the high half the group type: 80h is mode 0 with type 8,
    // and the 0x12 of the last group is mode 2 with type 1.
    BHGPTB[0].HTRGTP = -128;  // 80h: sequential, type outside the table
    BHGPTB[0].HTHEAD = 0;
    HTGPTB[0] = 1;
    HTGPTB[1] = -1;
    BHGPTB[3].HTHEAD = PORT_COUNT;
    BHGPTB[4].HTHEAD = -128;
    BHGPTB[19].HTRGTP = 0x12;
    BHGPTB[19].HTHEAD = 2;
    HTGPTB[2] = -1;
    EXPECT_EQ(file_lines(mmc_35),
              section(MMC35_HEADING,
                      {"   500 |SEQUENTIAL |     0 SEC   |       0 SEC    |    201      |ERROR",
                       "       |201|202|",
                       "   519 |CONDITION  |     0 SEC   |       0 SEC    |    201      |VMAA GROUP",
                       "       |203|"}));
}

TEST(StationGroup, ACycleShowsPortCountMembersAndEnds) {
    numbered_image();
    BHGPTB[6].HTHEAD = 0;
    HTGPTB[0] = 1;
    HTGPTB[1] = 0;
    const auto lines = file_lines(mmc_35);
    // Five heading lines, the group line and the closing rule make 7; the member lines are
    // PORT_COUNT / 17 rounded up, three for 40 ports.
    ASSERT_EQ(lines.size(), 7u + (PORT_COUNT + 16) / 17);
    EXPECT_EQ(lines[5].substr(0, 7), "   506 ");
}

TEST(BossSecretary, ThreeSecretariesOneLineFourTwo) {
    empty_image();
    dial(FIRST_STATION_GROUP_CODE, "500");
    for (int p = 0; p < 6; ++p) station(p, std::to_string(201 + p));
    station(9, "210");
    trunk(3, "204");
    BPORTB[3].BPTFLG = 0x0002;  // a trunk is no secretary
    BPORTB[0].BPTFLG = 0x0002;
    BPORTB[0].EXCUPT[0] = 1;
    BPORTB[0].EXCUPT[1] = -1;
    // Bit 0x0002 marks a secretary. 0x0001 alone gives no entry, while 0x0003 does.
    BPORTB[1].BPTFLG = 0x0001;
    BPORTB[2].BPTFLG = 0x0003;
    BPORTB[2].EXCUPT[0] = PORT_CODE_COUNT;
    BPORTB[2].EXCUPT[1] = FIRST_STATION_GROUP_CODE;
    BPORTB[4].BPTFLG = 0x0002;
    BPORTB[4].EXCUPT[0] = 0;
    BPORTB[4].EXCUPT[1] = 2;
    const std::string three =
        "    201   |  202  |       |  203   |       |  500  |  205   |  201  |  203";
    EXPECT_EQ(file_lines(MMC_FUNC[36]), section(MMC36_HEADING, {three}));

    // Adds to the image already checked: a fourth secretary has to open a second line and leave
    // the first as it was.
    BPORTB[5].BPTFLG = 0x0002;
    BPORTB[5].EXCUPT[0] = 9;
    BPORTB[5].EXCUPT[1] = 9;
    EXPECT_EQ(file_lines(mmc_36), section(MMC36_HEADING, {three, "    206   |  210  |  210"}));
}

TEST(AddOnModule, FourStationsWithAModuleFillOneLine) {
    empty_image();
    for (int p = 0; p < 7; ++p) station(p, std::to_string(201 + p));
    for (int m = 0; m < 4; ++m) {
        BPORTB[12 + m].KINDPT = 11;
        dial(12 + m, std::to_string(301 + m));
    }
    BPORTB[0].BSLCBK.DSBXPT = 12;
    BPORTB[1].BSLCBK.DSBXPT = 13;
    // Neither -1 here nor PORT_COUNT and -128 below names a port. Such a station is left out and
    // takes no place, so 204 follows 202 directly.
    BPORTB[2].BSLCBK.DSBXPT = -1;
    BPORTB[3].BSLCBK.DSBXPT = 14;
    BPORTB[4].BSLCBK.DSBXPT = 15;
    BPORTB[5].BSLCBK.DSBXPT = PORT_COUNT;
    BPORTB[6].BSLCBK.DSBXPT = -128;
    EXPECT_EQ(file_lines(MMC_FUNC[37]),
              section(MMC37_HEADING,
                      {"    201  |   301    |  202  |   302    |  204  |   303    |  205  |   304"}));
}

void typed_stations() {
    empty_image();
    const bool flag[6] = {true, false, true, false, true, true};
    for (int p = 0; p < 6; ++p) {
        station(p, std::to_string(201 + p));
        // 0x0040 is bit 6 alone and 0xFFBF every bit but that one, so a test of any other bit
        // would turn the result around.
        BPORTB[p].BSLCBK.BSPBF0 = flag[p] ? 0x0040 : 0xFFBF;
    }
}

// Both sections read the same bit: set prints DTMF in one and VOICE in the other, clear prints
// PULSE and DATA.
TEST(DialTypeAndDataLine, FivePerLineFromBit6) {
    typed_stations();
    EXPECT_EQ(file_lines(MMC_FUNC[38]),
              section(MMC38_HEADING,
                      {"   201 |  DTMF  | 202 |  PULSE | 203 |  DTMF  | 204 |  PULSE | 205 |  DTMF",
                       "   206 |  DTMF"}));
    EXPECT_EQ(file_lines(MMC_FUNC[39]),
              section(MMC39_HEADING,
                      {"   201 | VOICE  | 202 | DATA   | 203 | VOICE  | 204 | DATA   | 205 | VOICE",
                       "   206 | VOICE"}));
}

// Door ring, pickup and station groups are not checked here because their lines come from their
// own tables: the tests above get them without a single listed station.
TEST(StationAssignments, DatabaseWithoutStationsWritesHeadingAndClosingRule) {
    empty_image();
    trunk(0, "701");
    EXPECT_EQ(file_lines(mmc_31), section(MMC31_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_32), section(MMC32_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_36), section(MMC36_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_37), section(MMC37_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_38), section(MMC38_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_39), section(MMC39_HEADING, {}));
}

}  // namespace
