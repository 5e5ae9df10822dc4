// The numbering plan (MMC70) and the key programming sections (MMC71, MMC72)
// in file mode, on fixture images. The fixtures use ports below 16 only, so
// every model prints the same lines; group and feature codes follow the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/sub.h"
#include "platform/machine.h"
#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/report_fixture.h"
#include "report/section_lines.h"
#include "support/rig.h"

namespace {

using namespace section_lines;
using lines = std::vector<std::string>;

// Kind 16 marks a trunk. MMC70 takes kinds 0 to 9 as stations; ports of kinds 10 and 11 appear in
// neither of its port blocks.
constexpr signed char TRUNK = 0x10;

// Ports not in the list keep the kind that the blank image gave them, and the expected lines leave
// them out.
void set_kinds(std::initializer_list<std::pair<int, int>> kinds) {
    for (auto [port, kind] : kinds) BPORTB[port].KINDPT = static_cast<signed char>(kind);
}

// Directory numbers of one, two and three digits; port 9 has none.
void set_numbers() {
    // Digits are packed from the lowest nibble up and F fills unused places: 0x0F64 reads 4, 6,
    // end. A zero nibble is a real digit, so 0x0102 is 201.
    DIALTB[0] = 0x0FF1;   // 1
    DIALTB[1] = 0x0F64;   // 46
    DIALTB[2] = 0x0F28;   // 82
    DIALTB[3] = 0x0F21;   // 12
    DIALTB[5] = 0x0321;   // 123
    DIALTB[7] = 0x0102;   // 201
    DIALTB[11] = 0x0543;  // 345
    DIALTB[14] = 0x0F98;  // 89
}

// Every key of a table calls nothing (code 95, no digits).
void clear_keys(kpentry& table) {
    for (auto& key : table.CKDLTB) {
        // Code 95 prints as NONE, so a key that a test does not set afterwards still has its cell
        // in the expected lines.
        key[0] = 95;
        key[1] = key[2] = static_cast<signed char>(0xFF);
    }
}

// Keys count from 1 as on the printout, so key 1 is entry 0. Digits go high nibble first, the
// reverse of DIALTB: bytes 0x12 and 0x3F give 123, with F as filler. The defaults mean no digits.
void set_key(kpentry& table, int key_number, int code, int digits1 = 0xFF, int digits2 = 0xFF) {
    auto& key = table.CKDLTB[key_number - 1];
    key[0] = static_cast<signed char>(code);
    key[1] = static_cast<signed char>(digits1);
    key[2] = static_cast<signed char>(digits2);
}

void append(lines& to, const lines& more) { to.insert(to.end(), more.begin(), more.end()); }

// A printed line holds six keys. none_lines(1, 5) starts its lines at 1, 7, 13, 19 and 25 and so
// covers keys 1 to 30; the 32 keys of an AOM table need a short line for 31 and 32 after it.
lines none_lines(int first, int count) {
    lines result;
    for (int i = 0; i < count; ++i) result.push_back(none_line(first + 6 * i));
    return result;
}

// Gives each test a running machine and a blanked image. The numbers go in after the blanking, so
// that it cannot touch them.
class Mmc7 : public testing::Test {
protected:
    void SetUp() override {
        // MMC71 clears the screen for some keyset types in every output mode.
        pc::machine::configure(test_settings(pc::machine::clock_mode::real));
        set_video_ram();
        blank_image();
        set_numbers();
    }
    // Runs after a failed test too, so the next SetUp starts from a machine that is off.
    void TearDown() override { pc::machine::power_off(); }
};

// ---------------------------------------------------------------- MMC70

TEST_F(Mmc7, NumberingPlanListsStationsTrunksGroupsAndFeatures) {
    // Six of these ports are stations and two are trunks; ports 1 and 4, of kinds 11 and 10, must
    // not appear. Port 9 has no number but still takes a cell. Cells follow port order, five to a
    // line, so port 11 opens the second line.
    set_kinds({{0, 0}, {1, 11}, {2, TRUNK}, {3, 9}, {4, 10}, {5, 1}, {7, 2}, {9, 8}, {11, 0},
               {14, TRUNK}});
    // DIALTB goes on past the ports: 11 trunk groups from PORT_COUNT, then 20 station groups from
    // PORT_COUNT + 11, which puts SGP20 at PORT_COUNT + 30. Groups without a number keep their
    // cell.
    DIALTB[PORT_COUNT] = 0x0108;       // TGP01 801
    DIALTB[PORT_COUNT + 10] = 0x0118;  // TGP11 811
    DIALTB[PORT_COUNT + 11] = 0x0FF9;  // SGP01 9
    DIALTB[PORT_COUNT + 30] = 0x0029;  // SGP20 920
    // The section prints features sorted by name, not by index: ATH at 162 comes fourth and VAC at
    // 146 last.
    DIALTB[120] = 0x0F07;              // ACC 70
    DIALTB[146] = 0x0987;              // VAC 789
    DIALTB[152] = 0x0FF8;              // DND 8
    DIALTB[162] = 0x0F95;              // ATH 59

    const lines expected = {
        BLANK,
        title("  MMC70:DIAL NUMBERING PLAN"),
        RULE,
        BLANK,
        framed("|                                   STATION                                  |"),
        RULE,
        framed("| NO  | STN NO | NO  | STN NO | NO  | STN NO | NO  | STN NO | NO  | STN NO   |"),
        RULE,
        "  STN00|  1     |STN03|  12    |STN05|  123   |STN07|  201   |STN09|           ",
        "  STN11|  345                                                                  ",
        RULE,
        BLANK,
        framed("|                                   TRUNK                                    |"),
        RULE,
        framed("| NO  | TRK NO | NO  | TRK NO | NO  | TRK NO | NO  | TRK NO | NO  | TRK NO   |"),
        RULE,
        "  TRK02|  82    |TRK14|  89                                                    ",
        RULE,
        BLANK,
        framed("|                               TRUNK GROUP                                  |"),
        RULE,
        framed("| NO  | TGP NO | NO  | TGP NO | NO  | TGP NO | NO  | TGP NO | NO  | TGP NO   |"),
        RULE,
        "  TGP01|  801   |TGP02|        |TGP03|        |TGP04|        |TGP05|           ",
        "  TGP06|        |TGP07|        |TGP08|        |TGP09|        |TGP10|           ",
        "  TGP11|  811                                                                  ",
        RULE,
        BLANK,
        framed("|                             STATION GROUP                                  |"),
        RULE,
        framed("| NO  | SGP NO | NO  | SGP NO | NO  | SGP NO | NO  | SGP NO | NO  | SGP NO   |"),
        RULE,
        "  SGP01|  9     |SGP02|        |SGP03|        |SGP04|        |SGP05|           ",
        "  SGP06|        |SGP07|        |SGP08|        |SGP09|        |SGP10|           ",
        "  SGP11|        |SGP12|        |SGP13|        |SGP14|        |SGP15|           ",
        "  SGP16|        |SGP17|        |SGP18|        |SGP19|        |SGP20|  920      ",
        RULE,
        BLANK,
        framed("|                                 FEATURE                                    |"),
        RULE,
        framed("| FEATURE | NO | FEATURE | NO | FEATURE | NO | FEATURE | NO | FEATURE | NO   |"),
        RULE,
        "     ACC   | 70 |   ALM   |    |   AMD   |    |   ATH   | 59 |   BRG   |       ",
        "     CBK   |    |   CMP   |    |   CNF   |    |   COS   |    |   CPS   |       ",
        "     DND   | 8  |   DOR   |    |   DPC   |    |   EXC   |    |   FAT   |       ",
        "     FLS   |    |   FWA   |    |   FWB   |    |   FWC   |    |   FWN   |       ",
        "     GPC   |    |   HED   |    |   HLD   |    |   IOG   |    |   LNR   |       ",
        "     MPG   |    |   MSA   |    |   MSC   |    |   MSL   |    |   OPR   |       ",
        "     PAG   |    |   SDI   |    |   SNR   |    |   SPD   |    |   UPC   |       ",
        "     VAC   | 789                                                               ",
        RULE,
    };
    EXPECT_EQ(file_lines(mmc_70), expected);
    // prn_line is the count kept while printing; it must agree with the lines really written, 51
    // here.
    EXPECT_EQ(prn_line, static_cast<short>(expected.size()));
}

TEST_F(Mmc7, NumberingPlanLengthFollowsStationsAndTrunks) {
    struct count_case {
        int stations, trunks;
    };
    // The cases sit on the edges of the five-cell line: no cells, one line exactly full, one cell
    // over, two full lines of trunks, and every port in use.
    for (const count_case c : {count_case{0, 0}, count_case{5, 1}, count_case{6, 10},
                               count_case{PORT_COUNT - 1, 1}}) {
        blank_image();
        for (int p = 0; p < c.stations; ++p) BPORTB[p].KINDPT = static_cast<signed char>(p % 10);
        for (int p = c.stations; p < c.stations + c.trunks; ++p) BPORTB[p].KINDPT = TRUNK;
        const lines got = file_lines(mmc_70);
        // Headings, rules and the fixed group and feature blocks make 48 lines, and each started
        // line of five cells adds one. Six stations and ten trunks give 48 + 2 + 2 = 52. Five
        // stations give (5 + 4) / 5 = 1, so no empty line follows a full one.
        const size_t expected = 48 + (c.stations + 4) / 5 + (c.trunks + 4) / 5;
        EXPECT_EQ(got.size(), expected) << c.stations << " stations, " << c.trunks << " trunks";
        if (c.stations == 0) {
            // The station block is its heading and closing rule only.
            EXPECT_EQ(got[8], RULE);
            EXPECT_EQ(got[9], BLANK);
        }
    }
}

// ---------------------------------------------------------------- MMC71

TEST_F(Mmc7, SystemKeysOfTypeZeroOnlyShowTwoBlocks) {
    // Kind 0 is the only keyset type here, yet the AOM block is expected too, although no port has
    // kind 11. Kinds 9 and 10 and the trunks bring no block of their own.
    set_kinds({{0, 0}, {2, TRUNK}, {3, 9}, {4, 10}, {11, 0}, {14, TRUNK}});
    clear_keys(KALFTB);
    // A code below PORT_COUNT names a port, and that port's kind picks the label: DSS for kinds 0
    // and 9, DTS for a trunk, NONE for kind 10. The number comes from DIALTB, so code 3 prints DSS
    // 12.
    set_key(KALFTB, 1, 0);                // station
    set_key(KALFTB, 2, 3);                // station of kind 9
    set_key(KALFTB, 3, 2);                // trunk
    set_key(KALFTB, 4, 4);                // a port of kind 10
    // Group codes follow the port codes but print NONE, here and for the station group on key 13.
    set_key(KALFTB, 5, PORT_COUNT);       // trunk group
    set_key(KALFTB, 6, 98, 0x12, 0x3F);   // fourth digit on column 78
    set_key(KALFTB, 7, 152, 0xFF, 0x45);  // no digits, whatever byte 2 holds
    set_key(KALFTB, 8, 162, 0x45, 0x6F);
    // Code 163 has no label and prints X. Such a key still shows its digits, as key 10 does with
    // 0123.
    set_key(KALFTB, 9, 163);
    set_key(KALFTB, 10, 200, 0x01, 0x23);
    set_key(KALFTB, 11, 127);
    // Four digits are stored, 9876, but key 12 is the last cell of its line and the fourth would
    // land on column 78, so only 987 is expected. Key 10, inside the line, shows all four.
    set_key(KALFTB, 12, 96, 0x98, 0x76);
    set_key(KALFTB, 13, PORT_COUNT + 30);  // station group
    set_key(KALFTB, 14, 1);                // a port of no kind
    clear_keys(KAOMTB);
    set_key(KAOMTB, 31, 11);
    set_key(KAOMTB, 32, 14, 0x55, 0x55);  // a trunk key shows no digits

    lines expected = {
        BLANK,
        title("  MMC71 SYSTEM KEY PROGRAMMING"),
        RULE,
        BLANK,
        framed("|  KT-ALPHA                                                                  |"),
        RULE,
        "  01| DSS 1   |02| DSS 12  |03| DTS 82  |04| NONE    |05| NONE    |06| GPS 123 ",
        "  07| DNS     |08| ATH 456 |09| X       |10| X   0123|11| EMS     |12| DPC 987 ",
        "  13| NONE    |14| NONE    |15| NONE    |16| NONE    |17| NONE    |18| NONE    ",
        "  19| NONE    |20| NONE    |21| NONE    |22| NONE    |23| NONE    |24| NONE    ",
        RULE,
        BLANK,
        framed("|  AOM                                                                       |"),
        RULE,
    };
    append(expected, none_lines(1, 5));
    append(expected, {
        "  31| DSS 345 |32| DTS 89                                                      ",
        RULE,
    });
    EXPECT_EQ(file_lines(mmc_71), expected);
    EXPECT_EQ(prn_line, static_cast<short>(expected.size()));
}

TEST_F(Mmc7, SystemKeysOfTypesTwoAndElevenShowTheSixKeyBlockAndTheAomBlock) {
    set_kinds({{0, 2}, {1, 11}, {2, TRUNK}, {5, 9}});
    clear_keys(KDXTB);
    set_key(KDXTB, 1, 5);
    set_key(KDXTB, 2, 121, 0x9F, 0xFF);
    // The first filler nibble ends the digits: byte 1 is FF, so the zeros in byte 2 are not
    // printed.
    set_key(KDXTB, 6, 255, 0xFF, 0x00);
    set_key(KDXTB, 7, 0);  // beyond the six keys of the type
    clear_keys(KAOMTB);

    lines expected = {
        BLANK,
        title("  MMC71 SYSTEM KEY PROGRAMMING"),
        RULE,
        BLANK,
        framed("|  KT-DX                                                                     |"),
        RULE,
        "  01| DSS 123 |02| IOG 9   |03| NONE    |04| NONE    |05| NONE    |06| X       ",
        RULE,
        BLANK,
        framed("|  AOM                                                                       |"),
        RULE,
    };
    append(expected, none_lines(1, 5));
    append(expected, {
        "  31| NONE    |32| NONE                                                        ",
        RULE,
    });
    EXPECT_EQ(file_lines(mmc_71), expected);
}

TEST_F(Mmc7, SystemKeyBlocksFollowTheTypesInUseInTypeOrder) {
    // The kinds run downwards over the ports, so blocks in port order would come out reversed.
    // Kind 2 is absent and with it KT-DX; kinds 9, 10, 12 and -1 add no heading.
    set_kinds({{0, 8}, {1, 7}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 1}, {7, 0}, {8, 9}, {9, 10},
               {10, 12}, {11, -1}});
    std::vector<std::string> heads;
    for (const std::string& line : file_lines(mmc_71)) {
        // Block headings start with four blanks, the title with three and key lines with two, so
        // this test keeps the headings alone. Sixteen columns are enough for the longest name.
        if (line != BLANK && line.substr(0, 4) == "    ") heads.push_back(line.substr(0, 16));
    }
    const std::vector<std::string> expected = {
        "    KT-ALPHA    ", "    KT-BRAVO    ", "    KT-ECHO     ", "    KT-FOX      ",
        "    KT-GUL      ", "    KT-HAW      ", "    KT-IBX      ", "    JAY KEYSET  ",
        "    AOM         ",
    };
    EXPECT_EQ(heads, expected);
}

// ---------------------------------------------------------------- MMC72

TEST_F(Mmc7, StationKeysShowEveryKeysetAndAomStationWithItsOwnTable) {
    // Blocks come in port order, one for each keyset or AOM port. Port 3 has kind 9 and gets none,
    // though its table number is valid.
    set_kinds({{0, 1}, {1, 11}, {2, TRUNK}, {3, 9}, {5, 1}, {7, 2}, {9, 8}, {11, 0}, {14, TRUNK}});
    BPORTB[0].BSLCBK.KPTBNO = 1;
    BPORTB[1].BSLCBK.KPTBNO = 2;
    BPORTB[3].BSLCBK.KPTBNO = 1;
    BPORTB[5].BSLCBK.KPTBNO = 3;
    // KPTBNO is the index into KPCVTB. One step past either end, the block keeps its heading and
    // both rules but has no key lines.
    BPORTB[7].BSLCBK.KPTBNO = KEYSET_TABLE_COUNT;  // outside the tables: no keys
    BPORTB[9].BSLCBK.KPTBNO = -1;                  // the same
    BPORTB[11].BSLCBK.KPTBNO = KEYSET_TABLE_COUNT - 1;
    for (kpentry& table : KPCVTB) clear_keys(table);
    set_key(KPCVTB[1], 1, 5);
    set_key(KPCVTB[1], 2, 2);
    set_key(KPCVTB[1], 3, 98, 0x12, 0x3F);
    set_key(KPCVTB[2], 32, 3);
    set_key(KPCVTB[3], 1, 0);
    // Zero nibbles are digits, not filler, so this prints UPC 000. Key 24 ends its line, and the
    // fourth zero is dropped at column 78.
    set_key(KPCVTB[KEYSET_TABLE_COUNT - 1], 24, 160, 0x00, 0x00);
    // If MMC72 read this table, key 1 of station 1 would show DSS 1 where DSS 123 is expected.
    set_key(KBRVTB, 1, 0);  // the system table is not the station's

    lines expected = {
        BLANK,
        title("  MMC72 STATION KEY PROGRAMMING"),
        RULE,
        BLANK,
        "   STN 1   (KBRV)                                                              ",
        RULE,
        "  01| DSS 123 |02| DTS 82  |03| GPS 123 |04| NONE    |05| NONE    |06| NONE    ",
        none_line(7),
        RULE,
        BLANK,
        "   STN 46  (KAOM)                                                              ",
        RULE,
    };
    append(expected, none_lines(1, 5));
    append(expected, {
        "  31| NONE    |32| DSS 12                                                      ",
        RULE,
        BLANK,
        "   STN 123 (KBRV)                                                              ",
        RULE,
        "  01| DSS 1   |02| NONE    |03| NONE    |04| NONE    |05| NONE    |06| NONE    ",
        none_line(7),
        RULE,
        BLANK,
        "   STN 201 (KDX)                                                               ",
        RULE,
        RULE,
        BLANK,
        "   STN     (KJAY)                                                              ",
        RULE,
        RULE,
        BLANK,
        "   STN 345 (KALF)                                                              ",
        RULE,
    });
    append(expected, none_lines(1, 3));
    append(expected, {
        "  19| NONE    |20| NONE    |21| NONE    |22| NONE    |23| NONE    |24| UPC 000 ",
        RULE,
    });
    EXPECT_EQ(file_lines(mmc_72), expected);
    EXPECT_EQ(prn_line, static_cast<short>(expected.size()));
}

// Without a keyset or AOM port no block is opened, so nothing follows the rule under the title.
TEST_F(Mmc7, StationKeysOfASystemWithoutKeysetsAreTheTitleOnly) {
    set_kinds({{0, 9}, {1, 10}, {2, TRUNK}, {3, 12}});
    const lines expected = {BLANK, title("  MMC72 STATION KEY PROGRAMMING"), RULE};
    EXPECT_EQ(file_lines(mmc_72), expected);
}

}  // namespace
