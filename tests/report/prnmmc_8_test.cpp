// IO parameters (MMC80), SMDR options (MMC81), VM/AA ports (MMC84) and VM/AA
// options (MMC85) in file mode, on fixture images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/prnmmc.h"
#include "report/ramtbl2.h"
#include "report/report_fixture.h"
#include "report/section_lines.h"

namespace {

using namespace section_lines;
using lines = std::vector<std::string>;

// Marks a setting that was never made; the section prints a blank cell or NONE for it, depending
// on the column.
constexpr int NOT_SET = 0xFF;

// Folds 0 to 255 into the signed bytes of the image: NOT_SET becomes -1 and 0xFE becomes -2.
signed char byte(int value) { return static_cast<signed char>(value); }

class Mmc8 : public testing::Test {
protected:
    // Ports 2, 3 and 5 are a trunk, a station of kind 9 and one of kind 0, for the remote station
    // cell. The group number 777 sits just past the last port, so it would show up if index
    // PORT_COUNT were taken for a station.
    void SetUp() override {
        blank_image();
        BPORTB[2].KINDPT = 0x10;
        BPORTB[3].KINDPT = 9;
        BPORTB[5].KINDPT = 0;
        DIALTB[2] = 0x0F28;           // 82
        DIALTB[3] = 0x0F21;           // 12
        DIALTB[5] = 0x0321;           // 123
        DIALTB[PORT_COUNT] = 0x0777;  // a trunk group
    }
};

// ---------------------------------------------------------------- MMC80

TEST_F(Mmc8, IoParametersSection) {
    // The fields choose the baud rate, the length with parity, and the XonOff text: {0, 0, 1}
    // reads 9600, 7 NONE, ON. A first field of 0xFF blanks the whole port cell, whatever the other
    // two hold.
    COM_PORT_TB[0] = {0, 0, 1};
    COM_PORT_TB[1] = {byte(NOT_SET), 3, 1};  // left out
    // The entries do not follow the columns: 1 is SMDR, 2 is traffic, which prints last, and 3 is
    // remote. 0 prints COM1, 1 prints COM2 and 0xFF prints NONE.
    COM_ACC_TB[1] = 0;
    COM_ACC_TB[2] = byte(NOT_SET);
    COM_ACC_TB[3] = 1;
    // This is a port index, printed as that port's directory number: 5 gives 123.
    RPGM_BSTN = 5;

    const lines expected = {
        BLANK,
        title("  MMC80:IO PARAMETER"),
        RULE,
        framed("|           COM 1       |         COM 2         | SMDR |   REMOTE   |TRAFFIC |"),
        framed("|----------------------------------------------------------------------------|"),
        framed("| BAUD RATE/CHAR LENGTH | BAUD RATE/CHAR LENGTH |      | PORT | STN |        |"),
        framed("|      /PARITY/XonOff   |      /PARITY/XonOff   |      |      |     |        |"),
        RULE,
        "     9600  7 NONE  ON    |                       | COM1 | COM2 | 123 |  NONE   ",
        RULE,
    };
    EXPECT_EQ(file_lines(mmc_80), expected);
    EXPECT_EQ(prn_line, 10);
}

TEST_F(Mmc8, IoParameterValues) {
    struct io_case {
        const char* what;
        com_port_tb com1, com2;
        int smdr, traffic, remote, remote_station;
        std::string line;
    };
    // A value outside its table prints an error text in its own cell and leaves the rest of the
    // line alone: baud 6 gives ERR, parity 9 gives ERROR. SMDR 2 reads NONE, as 0xFF does, but
    // 0xFE reads ERR. The station cell stays blank for a trunk, for an index past the ports, and
    // when remote is NONE.
    const io_case cases[] = {
        {"COM1 left out, values outside the tables, remote none",
         {byte(NOT_SET), 0, 0}, {5, 9, byte(-3)}, 2, 7, NOT_SET, 5,
         "                         |   300   ERROR   ERR   | NONE | NONE |     |  ERR    "},
        {"remote station a trunk",
         {6, 3, 0}, {1, 2, 2}, 0xFE, 1, 1, 2,
         "     ERR   8 NONE  OFF   |   4800  7 ODD   ERR   | ERR  | COM2 |     |  COM2   "},
        {"remote station of kind 9",
         {3, 1, 0}, {4, 3, 1}, 1, 0, 0, 3,
         "     1200  7 EVEN  OFF   |   600   8 NONE  ON    | COM2 | COM1 | 12  |  COM1   "},
        {"both ports left out, remote station not a port",
         {byte(NOT_SET), 1, 1}, {byte(NOT_SET), 1, 1}, NOT_SET, NOT_SET, 0, PORT_COUNT,
         "                         |                       | NONE | COM1 |     |  NONE   "},
    };
    for (const io_case& c : cases) {
        COM_PORT_TB[0] = c.com1;
        COM_PORT_TB[1] = c.com2;
        COM_ACC_TB[1] = byte(c.smdr);
        COM_ACC_TB[2] = byte(c.traffic);
        COM_ACC_TB[3] = byte(c.remote);
        RPGM_BSTN = byte(c.remote_station);
        const lines got = file_lines(mmc_80);
        // Index 8 is the one line with values; the assertion ends the test before a shorter result
        // could be read out of range.
        ASSERT_EQ(got.size(), 10u) << c.what;
        EXPECT_EQ(got[8], c.line) << c.what;
    }
}

// ---------------------------------------------------------------- MMC81

TEST_F(Mmc8, SmdrOptionsWithTheCompanyName) {
    // In the option cells 1 prints YES, 0 prints NO and the 2 in SMDR_LESS prints ERR. The line
    // count is padded to two digits, so 5 reads 05.
    SMDRTB.PROPTN = 1;
    SMDRTB.SMDR_LINE = 5;
    SMDRTB.SMDR_IN = 0;
    SMDRTB.SMDR_AUTH = 1;
    SMDRTB.SMDR_LESS = 2;
    SMDRTB.SMDR_ALARM = 0;
    // "QV", the blank code, "&", a byte outside the codes, "CO.19", a byte
    // below the codes, "ZAAAA".
    const int name[16] = {0xE1, 0xE6, 0xD0, 0xEB, 0xFF, 0xD3, 0xDF, 0xFE,
                          0xF1, 0xF9, 0x41, 0xEA, 0xD1, 0xD1, 0xD1, 0xD1};
    // A byte without a character prints one blank and keeps its place, so the letters after it do
    // not move left.
    for (int i = 0; i < 16; ++i) SMDRTB.CONAME[i] = byte(name[i]);

    const lines expected = {
        BLANK,
        title("  MMC81:SMDR OPTION"),
        RULE,
        framed("|PAGE     |LINE     |INCOMING|AUTHORIZE|    LESS  |ALARM|    COMPANY  NAME   |"),
        framed("|   HEADER| PER PAGE|  CALL  |  CODE   |START TIME|     |                    |"),
        RULE,
        "     YES   |   05    |   NO   |   YES   |    ERR   | NO  | QV & CO.19 ZAAAA    ",
        RULE,
    };
    EXPECT_EQ(file_lines(mmc_81), expected);
    EXPECT_EQ(prn_line, 8);
}

// ---------------------------------------------------------------- MMC84

TEST_F(Mmc8, VmaaPortsFivePerLine) {
    // Stations 10 to 21, first digit in the lowest nibble: port 2 is number 12, and 0x0F00 | 2 <<
    // 4 | 1 gives 0x0F21.
    for (int p = 0; p < 12; ++p) {
        BPORTB[p].KINDPT = byte(p % 10);
        const int number = p + 10;
        DIALTB[p] = static_cast<uint16_t>(0x0F00 | (number % 10) << 4 | number / 10);
    }
    // Bit 0x0010 alone decides between VMAA and NORMAL. Ports 5 and 11 carry it among other bits.
    BPORTB[2].BSLCBK.BSPBF1 = 0x0010;
    BPORTB[5].BSLCBK.BSPBF1 = 0xFFFF;
    BPORTB[11].BSLCBK.BSPBF1 = 0x0011;
    BPORTB[6].BSLCBK.BSPBF1 = 0xFFEF;  // every flag but the VM/AA one
    // The trunk and the port of kind 11 get no cell, so port 11 stays the last one printed.
    BPORTB[12].KINDPT = 0x10;
    BPORTB[13].KINDPT = 11;

    const lines expected = {
        BLANK,
        title("  MMC84:ASSIGN VM/AA PORT"),
        RULE,
        framed("| STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE    |"),
        RULE,
        "   10  | NORMAL | 11  | NORMAL | 12  | VMAA   | 13  | NORMAL | 14  | NORMAL    ",
        "   15  | VMAA   | 16  | NORMAL | 17  | NORMAL | 18  | NORMAL | 19  | NORMAL    ",
        "   20  | NORMAL | 21  | VMAA                                                   ",
        RULE,
    };
    EXPECT_EQ(file_lines(mmc_84), expected);
}

TEST_F(Mmc8, VmaaPortsOfAFullSystem) {
    // 40 stations on QV-5170H: eight full lines and no partial one; 8 on QV-270H.
    for (int p = 0; p < PORT_COUNT; ++p) BPORTB[p].KINDPT = byte(p < STATION_COUNT ? 0 : 0x10);
    const lines got = file_lines(mmc_84);
    // Title, heading and rules take six lines. 40 stations add 8 for a total of 14, and 8 stations
    // add 2 for a total of 8.
    EXPECT_EQ(got.size(), 6u + (STATION_COUNT + 4) / 5);
}

// ---------------------------------------------------------------- MMC85

TEST_F(Mmc8, VmaaOptionsSection) {
    // Bits 0 to 3 fill the first four columns, lowest bit first: 5 is 0101, which prints YES, NO,
    // YES, NO.
    VMAATB.VMFGBF = byte(0xF5);  // bits 4 to 7 are not shown
    const int options[14][2] = {{1, 2}, {9, 0},  {10, 11}, {15, -1}, {16, -33}, {-32, -6}, {3, 4},
                                {5, 6}, {7, 8}, {0, 0},   {1, 1},   {2, 2},    {8, 9},    {4, 5}};
    // Each pair fills one two-character column, from the sixth column on; the separator column
    // before them stays blank. Values 0 to 9 print as digits, 11 as * and -6 as Z. A value without
    // a character leaves a blank in its place, so {15, -1} prints its ] in the second position.
    for (int i = 0; i < 14; ++i) {
        VMAATB.VMOPTN[i][0] = byte(options[i][0]);
        VMAATB.VMOPTN[i][1] = byte(options[i][1]);
    }

    // The bar after a "YES" is blanked by its terminator; after "NO" it shows.
    const lines expected = {
        BLANK,
        title("  MMC85:VM/AA OPTIONS"),
        RULE,
        framed("|EXT|TRK|EXT|TRK|SEP|DIR|ALL|BU-|NOA|RED|DIR|OVR|MSG|DI-|BSY|RBT|DND|HA-|SPE-|"),
        framed("|FOR|FOR|FOR|FOR|ERA|RE |FWD|SY |FWD|IAL|TRK|   |   | AL|   |   |   | ND|AHER|"),
        framed("|DN1|DN1|DN2|DN2|TOR|CT |   |FWD|   |   |   |   |   |   |   |   |   |SET|ANS |"),
        RULE,
        "  YES NO |YES NO |   |12 |90 |:* | ] |   | Z |34 |56 |78 |00 |11 |22 |89 |45   ",
        RULE,
    };
    EXPECT_EQ(file_lines(mmc_85), expected);
    EXPECT_EQ(prn_line, 9);
}

}  // namespace
