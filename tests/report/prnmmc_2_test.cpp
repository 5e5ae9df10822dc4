// Passcodes, customer on/off, page zone, barge in, hot/warm line, alarm
// reminder and vacant messages in the report file.
#include <gtest/gtest.h>

#include "report/prnmmc.h"
#include "report/station_image.h"

namespace {

const auto MMC21_HEADING = heading(
    "MMC21:CHANGE PASSCODE",
    {"|   TECHNICIAN PASSCODE                |      CUSTOMER PASSCODE              |"});
const auto MMC22_HEADING = heading(
    "MMC22:CUSTOMER ON/OFF",
    {"|STN|  BGM  |  DND  |  DOOR  |  HUNT  |  MIKE  |PAGE USE|PAGE RECEIVE| SMDR  |"});
const auto MMC23_HEADING = heading(
    "MMC23:PAGE ZONE",
    {"| STN | NO | STN | NO | STN | NO | STN | NO | STN | NO | STN | NO | STN | NO |"});
const auto MMC24_HEADING = heading(
    "MMC24:BARGE IN",
    {"| STN |     TYPE     |      CLASS      | STN |     TYPE     |      CLASS     |"});
const auto MMC25_HEADING = heading(
    "MMC25:HOT/WARM LINE",
    {"| STN | DESTINATION |  DELAY TIME       | STN | DESTINATION |  DELAY TIME    |"});
const auto MMC26_HEADING = heading(
    "MMC26:ALARM REMINDER",
    {"| STN |ALARM | ALARM |DAY    |ALARM | ALARM |DAY    |ALARM | ALARM |DAY      |",
     "|     |   NO |   TIME| /DAILY|   NO |  TIME | /DAILY|   NO |  TIME | /DAILY  |"});
const auto MMC27_HEADING = heading(
    "MMC27:VACANT MESSAGE",
    {"| MSG NO |           MESSAGE           | MSG NO |           MESSAGE          |"});

// The middle lines of the vacant message section, whose six messages stay blank in that test.
// Their numbers print all the same.
const std::string EMPTY_MESSAGES[] = {
    "     13   |                             |   14   |",
    "     15   |                             |   16   |",
    "     17   |                             |   18   |",
};

TEST(Passcodes, DigitCodesWithAndWithoutACharacter) {
    empty_image();
    const signed char technician[4] = {1, 2, 3, 4};
    // Codes 0 to 9 print as digits. 10 gives the colon, which follows 9 in ASCII, -1 gives a
    // closing bracket, and 20 leaves its place blank.
    const signed char customer[4] = {9, 10, -1, 20};  // 9, ":", "]", no character
    std::copy(technician, technician + 4, TECHPS);
    std::copy(customer, customer + 4, CSTMPS);
    EXPECT_EQ(file_lines(MMC_FUNC[21]),
              section(MMC21_HEADING,
                      {"          1234                          |            9:]"}));
}

TEST(CustomerOnOff, EachOptionFromItsBit) {
    empty_image();
    station(0, "201");
    // The two stations are opposites in all eight columns, so each option is seen both ON and OFF
    // and a column that reads its neighbour's bit is likely to show.
    BPORTB[0].BSLCBK.BSPBF1 = 0x000B;  // BGM, hunt, SMDR
    BPORTB[0].BSLCBK.BSPFBF = 0x1400;  // DND, page receive
    trunk(1, "701");
    station(2, "202");
    BPORTB[2].BSLCBK.BSPBF1 = 0x0034;  // door, mike (and the VM/AA bit)
    // 0x0200 is page use. 0x0800 is the auto timer of the station line and 0x0001 the first barge
    // in flag; neither may turn on a column here.
    BPORTB[2].BSLCBK.BSPFBF = 0x0A01;  // page use (and bits of other sections)
    EXPECT_EQ(file_lines(MMC_FUNC[22]),
              section(MMC22_HEADING,
                      {"  201|  ON   |  ON   |  OFF   |  ON    |  OFF   |   OFF  |    ON      |  ON",
                       "  202|  OFF  |  OFF  |  ON    |  OFF   |  ON    |   ON   |    OFF     |  OFF"}));
}

TEST(PageZone, SevenPerLineNoOrADigitCharacter) {
    empty_image();
    const int ports[8] = {0, 1, 3, 4, 5, 6, 7, 8};
    // 0 means no zone and prints NO, unlike a passcode digit 0. Other values follow the passcode
    // characters: 10 gives the colon, -1 the bracket, and 16 a blank. The eighth value opens the
    // second line.
    const signed char zones[8] = {0, 3, 9, 10, 16, -1, 0, 5};
    const char* numbers[8] = {"201", "202", "204", "205", "206", "207", "208", "209"};
    // Port 2 lies between listed stations and must not use up one of the seven places on the line.
    trunk(2, "701");
    for (int i = 0; i < 8; ++i) {
        station(ports[i], numbers[i]);
        BPORTB[ports[i]].BSLCBK.PGROUP = zones[i];
    }
    EXPECT_EQ(file_lines(MMC_FUNC[23]),
              section(MMC23_HEADING,
                      {"   201 | NO | 202 | 3  | 204 | 9  | 205 | :  | 206 |    | 207 | ]  | 208 | NO",
                       "   209 | 5"}));
}

TEST(BargeIn, OneSystemTypeTwoClassFlagsPerStation) {
    empty_image();
    // One value for the whole system, repeated beside every station; only the Y and N letters
    // differ between stations.
    OVRTYP = 2;
    station(0, "201");
    // 0x0001 sets the first letter and 0x0002 the second, so the three stations give YN, NY and
    // YY.
    BPORTB[0].BSLCBK.BSPFBF = 0x0001;
    station(1, "202");
    BPORTB[1].BSLCBK.BSPFBF = 0x0002;
    station(2, "203");
    BPORTB[2].BSLCBK.BSPFBF = 0x0003;
    EXPECT_EQ(file_lines(MMC_FUNC[24]),
              section(MMC24_HEADING,
                      {"   201 | WITHOUT TONE |        YN       | 202 | WITHOUT TONE |        NY",
                       "   203 | WITHOUT TONE |        YY"}));
}

// Type 3 is the first value past the table and -1 the one before it, so both ends of the range
// check are covered.
TEST(BargeIn, TypeOutsideTheTablePrintsError) {
    const struct {
        signed char type;
        std::string text;
    } cases[] = {{0, "NO BARGE-IN "}, {1, "WITH TONE   "}, {3, "ERROR       "},
                 {7, "ERROR       "}, {-1, "ERROR       "}};
    for (const auto& c : cases) {
        empty_image();
        station(0, "201");
        OVRTYP = c.type;
        const auto lines = file_lines(mmc_24);
        ASSERT_EQ(lines.size(), 7u);
        // The seven characters before the type hold the station number. Each text is filled to 12
        // characters, which with the bars and spaces makes 16. The cast makes a failure show the
        // type as a number, since a signed char would stream as a character.
        EXPECT_EQ(lines[5].substr(7, 16), "| " + c.text + " |") << int(c.type);
    }
}

TEST(HotLine, DestinationAndDelay) {
    empty_image();
    dial(FIRST_STATION_GROUP_CODE, "500");
    station(0, "201");
    BPORTB[0].BSLCBK.HOTLIN = FIRST_STATION_GROUP_CODE;
    station(1, "202");
    // Only the destination goes blank; the delay still prints.
    BPORTB[1].BSLCBK.HOTLIN = -1;
    BPORTB[1].BSLCBK.HOTTIM = 100;
    station(2, "203");
    // HOTLIN is left unset here, and 0 is a valid port, not "none": the line shows 201, the number
    // of port 0.
    BPORTB[2].BSLCBK.HOTTIM = 5;
    EXPECT_EQ(file_lines(MMC_FUNC[25]),
              section(MMC25_HEADING,
                      {"   201 |     500     |     0 SEC         | 202 |             |   100 SEC",
                       "   203 |     201     |     5 SEC"}));
}

TEST(AlarmReminder, ThreeAlarmsPerStationOneWithoutATime) {
    empty_image();
    station(0, "201");
    almentry* alarms = BPORTB[0].BSLCBK.ALRMTB;
    // The time is held as two BCD bytes, hour then minute: 07h 30h prints 0730.
    alarms[0] = {0x00, 0, {0x07, 0x30}};
    // An hour of -1 blanks the whole time, although the minute holds a valid 45h. The alarm keeps
    // its number and its DAILY.
    alarms[1] = {0x10, 0, {-1, 0x45}};
    // The low half of the first byte does not matter: 0x1F prints DAILY just as 0x10 does.
    alarms[2] = {0x1F, 0, {0x23, 0x59}};
    // Alarms nobody set print as 0000 and DAY, not as blanks.
    station(1, "202");
    EXPECT_EQ(file_lines(MMC_FUNC[26]),
              section(MMC26_HEADING,
                      {"   201 |  A1  |  0730 | DAY   |  A2  |       | DAILY |  A3  |  2359 | DAILY",
                       "   202 |  A1  |  0000 | DAY   |  A2  |  0000 | DAY   |  A3  |  0000 | DAY"}));
}

// Message numbers start at 11, two to a line: index 0 prints as 11 and index 9 as 20.
TEST(VacantMessage, TenMessagesOfNameCodesAlwaysFiveLines) {
    empty_image();
    for (auto& message : AVNTMS) std::fill(message, message + 16, -48);  // D0h: blank
    name_codes(AVNTMS[0], "HELLO");
    // The same codes as in station names, so 0x41 and -1 print blank here as well.
    const signed char mixed[16] = {-47 /*D1h*/, -14 /*F2h*/, 0x41, -1};
    std::copy(mixed, mixed + 16, AVNTMS[1]);
    // Fills all 16 places, so a message cut one short would show.
    name_codes(AVNTMS[9], std::string(16, 'Z'));
    EXPECT_EQ(file_lines(MMC_FUNC[27]),
              section(MMC27_HEADING,
                      {"     11   | HELLO                       |   12   | A2", EMPTY_MESSAGES[0],
                       EMPTY_MESSAGES[1], EMPTY_MESSAGES[2],
                       "     19   |                             |   20   | ZZZZZZZZZZZZZZZZ"}));
}

// Passcodes and vacant messages belong to the system and print without any station. The other five
// sections shrink to heading and closing rule.
TEST(StationOptions, DatabaseWithoutStationsKeepsOnlyTheSystemRows) {
    empty_image();
    trunk(0, "701");
    EXPECT_EQ(file_lines(mmc_21), section(MMC21_HEADING, {"          0000                          |            0000"}));
    EXPECT_EQ(file_lines(mmc_22), section(MMC22_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_23), section(MMC23_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_24), section(MMC24_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_25), section(MMC25_HEADING, {}));
    EXPECT_EQ(file_lines(mmc_26), section(MMC26_HEADING, {}));
    // Five heading lines, five message lines and the closing rule.
    EXPECT_EQ(file_lines(mmc_27).size(), 11u);
}

}  // namespace
