// PRNMMC_7: the dial numbering plan (MMC70) and the key programming (MMC71, MMC72).
#include <algorithm>
#include <array>
#include <cstring>

#include "console/sub.h"
#include "link/var.h"
#include "platform/pc.h"
#include "report/down_ut.h"
#include "report/ports.h"
#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/section.h"

namespace {

// ---------------------------------------------------------------- MMC70

struct dial_num_plan {
    const char* str_feature;
    signed char value;  // feature code in the port-code space
};

constexpr dial_num_plan feature(const char* name, int code) {
    // Codes above 127 do not fit a signed char and wrap around: 162 is stored as -94. A reader has
    // to go through unsigned char to get 162 back, as mmc_70 does before it calls mvfeno.
    return {name, static_cast<signed char>(code)};
}

constexpr int FEATURE_COUNT = 36;
// The entries stand in print order, alphabetical by name and not by code. FEATURE_COUNT must match
// them: with too few entries the rest would be zero-filled and mmc_70 would print a null name. At
// five cells to a line, 36 entries give seven full lines and one cell on the eighth.
constexpr dial_num_plan FEATURE_LIST[FEATURE_COUNT] = {
    feature("ACC", 120), feature("ALM", 117), feature("AMD", 133), feature("ATH", 162),
    feature("BRG", 108), feature("CBK", 99),  feature("CMP", 110), feature("CNF", 138),
    feature("COS", 156), feature("CPS", 157), feature("DND", 152), feature("DOR", 107),
    feature("DPC", 96),  feature("EXC", 103), feature("FAT", 158), feature("FLS", 111),
    feature("FWA", 149), feature("FWB", 150), feature("FWC", 148), feature("FWN", 151),
    feature("GPC", 97),  feature("HED", 159), feature("HLD", 136), feature("IOG", 147),
    feature("LNR", 100), feature("MPG", 109), feature("MSA", 145), feature("MSC", 144),
    feature("MSL", 143), feature("OPR", 155), feature("PAG", 104), feature("SDI", 153),
    feature("SNR", 101), feature("SPD", 105), feature("UPC", 160), feature("VAC", 146),
};

// Groups are printed from 1 but coded from 0: trunk group g + 1 has the code PORT_COUNT + g, so
// with 48 ports the groups 1 to 11 take the codes 48 to 58.
constexpr int TRUNK_GROUP_COUNT = 11;
constexpr int STATION_GROUP_COUNT = 20;

// scr_line is an output. Callers pass an uninitialised short and add it to prn_line afterwards, so
// a heading routine must have it set by the time it returns.
void mmc_70_head(short& scr_line, short file_or_scr) {
    print_section_heading(scr_line, file_or_scr, "  MMC70:DIAL NUMBERING PLAN");
}

// A NO and STN NO pair is 15 characters wide with its bars 6 apart. That lines up with the
// 15-column cells of plan_block and the bars {1, 7} of number_cell, so a new width has to be
// applied in all three places.
void mmc_70_head_stn(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|                                   STATION                                  |"),
        {frame_text("| NO  | STN NO | NO  | STN NO | NO  | STN NO | NO  | STN NO | NO  | STN NO   |")});
}

void mmc_70_head_trk(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|                                   TRUNK                                    |"),
        {frame_text("| NO  | TRK NO | NO  | TRK NO | NO  | TRK NO | NO  | TRK NO | NO  | TRK NO   |")});
}

void mmc_70_head_tgp(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|                               TRUNK GROUP                                  |"),
        {frame_text("| NO  | TGP NO | NO  | TGP NO | NO  | TGP NO | NO  | TGP NO | NO  | TGP NO   |")});
}

void mmc_70_head_sgp(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|                             STATION GROUP                                  |"),
        {frame_text("| NO  | SGP NO | NO  | SGP NO | NO  | SGP NO | NO  | SGP NO | NO  | SGP NO   |")});
}

// The pair is still 15 wide but splits after 10 characters, which is why the feature cells in
// mmc_70 draw their bars at {1, 11}.
void mmc_70_head_fea(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|                                 FEATURE                                    |"),
        {frame_text("| FEATURE | NO | FEATURE | NO | FEATURE | NO | FEATURE | NO | FEATURE | NO   |")});
}

// A numbering-plan block: five cells of 15 columns per line.
section_writer plan_block(heading_routine head, short file_or_scr, screen_start start) {
    return section_writer(head, file_or_scr, 6, 5, 15, page_checks::printer_only, start);
}

// Cell of a port or group: its text and two-digit number, then its directory number.
void number_cell(section_writer& block, const char* text, int number, int code) {
    // A cell is taken with slot(), filled, and closed with end_record(). The text must be three
    // letters: it takes offsets 2 to 4 and the number follows at 5, so port 12 reads "STN12". The
    // bars go in after the texts so that no text call can overwrite them.
    char* cell = block.slot();
    put_text(cell + 2, text);
    char2str_2(static_cast<short>(number), cell + 5);
    mvtlno(static_cast<short>(code), cell + 10);
    put_bars(cell, {1, 7});
    block.end_record();
}

// ---------------------------------------------------------------- MMC71, MMC72

constexpr int KEYS_PER_LINE = 6;
// Six cells of 13 columns fill the 78 columns of the rules that print_line draws.
constexpr int KEY_CELL_WIDTH = 13;
constexpr int FIRST_FEATURE_CODE = 96;
// Its index is 163 - 96 = 67, so str_feature needs at least 68 entries.
constexpr int LAST_NAMED_CODE = 163;  // "X", the last entry of str_feature
constexpr int KEYSET_TYPE_COUNT = 12;
constexpr int AOM_TYPE = 11;
// key_cell tells ports from features by the value alone, so with overlapping ranges a feature code
// could be printed as a station or trunk.
static_assert(PORT_COUNT <= FIRST_FEATURE_CODE, "port codes lie below the feature codes");

void mmc_71_head(short& scr_line, short file_or_scr) {
    print_section_heading(scr_line, file_or_scr, "  MMC71 SYSTEM KEY PROGRAMMING");
}

void mmc_72_head(short& scr_line, short file_or_scr) {
    print_section_heading(scr_line, file_or_scr, "  MMC72 STATION KEY PROGRAMMING");
}

// The ten keyset headings from here on differ in their text alone. They are reached through the
// head pointers of KEYSET_TYPES, so they must all keep this signature.
void mmc_71_head_kalf(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-ALPHA                                                                  |"));
}

void mmc_71_head_kbrv(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-BRAVO                                                                  |"));
}

void mmc_71_head_kdx(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-DX                                                                     |"));
}

void mmc_71_head_kech(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-ECHO                                                                   |"));
}

void mmc_71_head_kfox(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-FOX                                                                    |"));
}

void mmc_71_head_kgul(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-GUL                                                                    |"));
}

void mmc_71_head_khaw(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-HAW                                                                    |"));
}

void mmc_71_head_kibx(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  KT-IBX                                                                    |"));
}

void mmc_71_head_kjay(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  JAY KEYSET                                                                |"));
}

void mmc_71_head_kaom(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr,
        frame_text("|  AOM                                                                       |"));
}

// A keyset type: its system key table and how both sections show it.
struct keyset_kind {
    const kpentry* table;  // nullptr: the type has no key table
    // How many rows of CKDLTB print_keys reads for this type. The array has 32 rows, so a larger
    // value would read past it.
    int keys;
    heading_routine head;  // MMC71 block heading
    // Null for the types 9 and 10, so mmc_72 has to filter those out before it calls strlen on it.
    const char* stem;      // MMC72 label
    bool clears_screen;    // MMC71 clears the screen before the block
    bool reserve_test;     // MMC71 tests the printer reserve before the block
};

// The index is the KINDPT value of a port, so the order is fixed and the two empty entries must
// stay to keep AOM at 11. The table holds addresses and not key data, which lets it be constexpr
// while the key tables change at run time.
constexpr keyset_kind KEYSET_TYPES[KEYSET_TYPE_COUNT] = {
    {&KALFTB, 24, mmc_71_head_kalf, "KALF", false, true},
    {&KBRVTB, 12, mmc_71_head_kbrv, "KBRV", false, true},
    {&KDXTB, 6, mmc_71_head_kdx, "KDX", true, true},
    {&KECHTB, 32, mmc_71_head_kech, "KECH", false, true},
    {&KFOXTB, 32, mmc_71_head_kfox, "KFOX", true, true},
    {&KGULTB, 32, mmc_71_head_kgul, "KGUL", false, true},
    {&KHAWTB, 32, mmc_71_head_khaw, "KHAW", true, false},
    {&KIBXTB, 32, mmc_71_head_kibx, "KIBX", false, true},
    {&KJAYTB, 32, mmc_71_head_kjay, "KJAY", true, true},
    {nullptr, 0, nullptr, nullptr, false, false},  // 9: station without keys
    {nullptr, 0, nullptr, nullptr, false, false},  // 10
    {&KAOMTB, 32, mmc_71_head_kaom, "KAOM", false, true},
};

// Key j of a table in the cell at `cell`: its number, then what the key calls.
void key_cell(char* cell, const signed char (&key)[3], int j) {
    char2str_2(static_cast<short>(j + 1), cell + 2);
    // Read as a signed char, a code such as 162 would be -94, pass the port test below and be used
    // as a negative port number.
    const int portno = static_cast<unsigned char>(key[0]);
    // The range test comes first, so is_station and is_trunk are not asked about a code that is no
    // port.
    if (portno < PORT_COUNT && is_station(portno)) {
        put_text(cell + 6, "DSS");
        mvtlno(static_cast<short>(portno), cell + 10);
    } else if (portno < PORT_COUNT && is_trunk(portno)) {
        put_text(cell + 6, "DTS");
        mvtlno(static_cast<short>(portno), cell + 10);
    } else if (portno >= FIRST_FEATURE_CODE) {
        // Codes above 163 share the last name: 200 is cut to 163 and gives index 67, where the
        // unclamped 104 would lie beyond the last entry.
        put_text(cell + 6, str_feature[std::min(portno, LAST_NAMED_CODE) - FIRST_FEATURE_CODE]);
        // 0xFF in the second byte means the feature carries no extra digits, and then the third
        // byte is ignored too. The cast is needed because a signed 0xFF is -1 and would never
        // equal 255.
        if (static_cast<unsigned char>(key[1]) != 0xFF) {
            nibble2byte(key[1], cell + 10);
            nibble2byte(key[2], cell + 12);
        }
    } else {
        // Reached by ports that are neither station nor trunk and by codes from PORT_COUNT up to
        // 95.
        put_text(cell + 6, "NONE");
    }
    put_bars(cell, {1, 4});
}

// The first `keyno` keys of a key table, six to a line; after a page break
// the lines go on without a heading.
void print_keys(const signed char (&keys)[32][3], int keyno, short file_or_scr) {
    char buffer[LINE_SIZE];
    std::memset(buffer, ' ', LINE_SIZE);
    for (int j = 0; j < keyno; ++j) {
        key_cell(buffer + KEY_CELL_WIDTH * (j % KEYS_PER_LINE), keys[j], j);
        // A line goes out when its sixth cell is filled or the keys run out. With 32 keys that is
        // after j = 5, 11, 17, 23, 29 and 31, the last line holding two keys. With 24 keys both
        // tests hold at j = 23 and the line still prints once. With no keys nothing prints.
        if (j % KEYS_PER_LINE == KEYS_PER_LINE - 1 || j == keyno - 1) {
            print_data(buffer, file_or_scr);
            count_lines_no_heading(file_or_scr);
        }
    }
}

}  // namespace

// Prints the heading, then five blocks: stations, trunks, trunk groups, station groups and
// features. Each block has its own section_writer in its own scope and must be ended with finish()
// before the next one starts. The result is 0 in every case.
short mmc_70(short file_or_scr) {
    short line;
    const auto port = std::to_array(FEATURE_LIST);

    if (file_or_scr == TO_SCREEN) scr_initial();
    printer_reserve(file_or_scr, 4);
    mmc_70_head(line, file_or_scr);
    // The heading is printed outside a section_writer, so its lines are added to the page count by
    // hand.
    prn_line += line;

    {
        section_writer block = plan_block(mmc_70_head_stn, file_or_scr, screen_start::keep);
        for (int p = 0; p < PORT_COUNT; ++p) {
            if (is_station(p)) number_cell(block, "STN", p, p);
        }
        block.finish();
    }
    {
        section_writer block = plan_block(mmc_70_head_trk, file_or_scr, screen_start::keep);
        for (int p = 0; p < PORT_COUNT; ++p) {
            if (is_trunk(p)) number_cell(block, "TRK", p, p);
        }
        block.finish();
    }
    {
        // The clear and keep arguments pair the blocks on screen: stations with trunks, both kinds
        // of group together, and the features alone.
        section_writer block = plan_block(mmc_70_head_tgp, file_or_scr, screen_start::clear);
        for (int g = 0; g < TRUNK_GROUP_COUNT; ++g) number_cell(block, "TGP", g + 1, PORT_COUNT + g);
        block.finish();
    }
    {
        section_writer block = plan_block(mmc_70_head_sgp, file_or_scr, screen_start::keep);
        for (int g = 0; g < STATION_GROUP_COUNT; ++g) {
            number_cell(block, "SGP", g + 1, FIRST_STATION_GROUP_CODE + g);
        }
        block.finish();
    }
    {
        section_writer block = plan_block(mmc_70_head_fea, file_or_scr, screen_start::clear);
        for (const dial_num_plan& entry : port) {
            char* cell = block.slot();
            put_text(cell + 5, entry.str_feature);
            // Undoes the wrap made in feature(): -94 becomes 162 again.
            mvfeno(static_cast<unsigned char>(entry.value), cell + 13);
            put_bars(cell, {1, 11});
            block.end_record();
        }
        block.finish();
    }
    return 0;
}

// Works in two passes: the first marks the keyset types found among the ports, the second prints
// one block per marked type in table order. Ten stations of one type therefore still give a single
// block.
short mmc_71(short file_or_scr) {
    short line;
    short is_keyset_type[KEYSET_TYPE_COUNT] = {};
    kpentry keyset_type;

    if (file_or_scr == TO_SCREEN) scr_initial();
    printer_reserve(file_or_scr, 4);
    mmc_71_head(line, file_or_scr);
    prn_line += line;

    for (int p = 0; p < PORT_COUNT; ++p) {
        // KINDPT is loaded data and is used as an index, so values outside the table are dropped
        // here.
        const int kind = BPORTB[p].KINDPT;
        if (kind >= 0 && kind < KEYSET_TYPE_COUNT) is_keyset_type[kind] = 1;
    }
    // The AOM block is printed even when no port has that type.
    is_keyset_type[AOM_TYPE] = 1;

    for (int t = 0; t < KEYSET_TYPE_COUNT; ++t) {
        const keyset_kind& type = KEYSET_TYPES[t];
        if (!is_keyset_type[t] || type.table == nullptr) continue;
        keyset_type = *type.table;
        if (type.clears_screen) {
            cls();
            mvcur(0, 0);
        }
        if (type.reserve_test) printer_reserve(file_or_scr, 4);
        type.head(line, file_or_scr);
        prn_line += line;
        print_keys(keyset_type.CKDLTB, type.keys, file_or_scr);
        close_block(file_or_scr);
        if (file_or_scr == TO_SCREEN) pc::getch();
    }
    return 0;
}

// Prints one block per port that has a keyset, in port order. The label and the number of keys
// come from the port's type, the key contents from the table in KPCVTB that the port names.
short mmc_72(short file_or_scr) {
    short line;
    short stn_su = 0;
    char buffer[LINE_SIZE];

    if (file_or_scr == TO_SCREEN) scr_initial();
    printer_reserve(file_or_scr, 4);
    mmc_72_head(line, file_or_scr);
    prn_line += line;

    for (int p = 0; p < PORT_COUNT; ++p) {
        const int kind = BPORTB[p].KINDPT;
        // Lets through just the types that have a stem and a key count. Kinds 9 and 10 must not
        // get past this line, because strlen below would be given a null pointer.
        if (!((kind >= 0 && kind <= 8) || kind == AOM_TYPE)) continue;
        const keyset_kind& type = KEYSET_TYPES[kind];

        print_line(1, 78, file_or_scr, 0);
        count_lines_no_heading(file_or_scr);

        std::memset(buffer, ' ', LINE_SIZE);
        put_text(buffer + 3, "STN");
        mvtlno(static_cast<short>(p), buffer + 7);
        put_text(buffer + 11, "(");
        put_text(buffer + 12, type.stem);
        // The closing bracket follows the stem directly: column 16 after "KALF", column 15 after
        // "KDX".
        put_text(buffer + 12 + std::strlen(type.stem), ")");
        printer_reserve(file_or_scr, 9);
        print_data(buffer, file_or_scr);
        count_lines_no_heading(file_or_scr);

        print_line(1, 78, file_or_scr, 1);
        count_lines_no_heading(file_or_scr);

        // A table number outside the station tables shows no keys.
        const int table = BPORTB[p].BSLCBK.KPTBNO;
        // The port's header and closing rule are printed even when this test fails, so the station
        // still shows up in the report.
        if (table >= 0 && table < KEYSET_TABLE_COUNT) {
            print_keys(KPCVTB[table].CKDLTB, type.keys, file_or_scr);
        }

        close_block(file_or_scr);
        ++stn_su;
        // Two stations share a screen. After the second one the code waits for a key, clears the
        // screen and repeats the heading. That repeat is for the screen alone, so its line count
        // is not added to prn_line.
        if (file_or_scr == TO_SCREEN && stn_su == 2) {
            pc::getch();
            cls();
            mvcur(0, 0);
            mmc_72_head(line, file_or_scr);
            stn_su = 0;
        }
    }
    return 0;
}
