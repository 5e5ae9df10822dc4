// PRNMMC_8: IO parameters (MMC80), SMDR options (MMC81), VM/AA ports (MMC84)
// and VM/AA options (MMC85).
#include <cstdint>

#include "report/down_ut.h"
#include "report/ports.h"
#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/ramtbl2.h"
#include "report/section.h"

namespace {

// The cast makes this -1, the value a signed char field holding 0xFF has when compared. A plain
// 0xFF would be 255 and match none of them.
constexpr signed char NOT_SET = static_cast<signed char>(0xFF);
constexpr std::uint16_t VMAA_PORT = 0x0010;  // BSPBF1: the station is a VM/AA port
// The options are byte pairs, so they take 28 bytes, which with the flag byte VMFGBF makes the 29
// bytes checked for vmaaentry.
constexpr int VMAA_OPTION_COUNT = 14;

void mmc_80_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC80:IO PARAMETER",
        {frame_text("|           COM 1       |         COM 2         | SMDR |   REMOTE   |TRAFFIC |"),
         frame_text("|----------------------------------------------------------------------------|"),
         frame_text("| BAUD RATE/CHAR LENGTH | BAUD RATE/CHAR LENGTH |      | PORT | STN |        |"),
         frame_text("|      /PARITY/XonOff   |      /PARITY/XonOff   |      |      |     |        |")});
}

void mmc_81_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC81:SMDR OPTION",
        {frame_text("|PAGE     |LINE     |INCOMING|AUTHORIZE|    LESS  |ALARM|    COMPANY  NAME   |"),
         frame_text("|   HEADER| PER PAGE|  CALL  |  CODE   |START TIME|     |                    |")});
}

void mmc_84_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC84:ASSIGN VM/AA PORT",
        {frame_text("| STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE    |")});
}

void mmc_85_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC85:VM/AA OPTIONS",
        {frame_text("|EXT|TRK|EXT|TRK|SEP|DIR|ALL|BU-|NOA|RED|DIR|OVR|MSG|DI-|BSY|RBT|DND|HA-|SPE-|"),
         frame_text("|FOR|FOR|FOR|FOR|ERA|RE |FWD|SY |FWD|IAL|TRK|   |   | AL|   |   |   | ND|AHER|"),
         frame_text("|DN1|DN1|DN2|DN2|TOR|CT |   |FWD|   |   |   |   |   |   |   |   |   |SET|ANS |")});
}

// The port that serves an assignment of COM_ACC_TB.
const char* com_text(signed char port) {
    // NOT_SET is -1 and no index, so it is caught before the table lookup.
    return port == NOT_SET ? "NONE" : table_entry(str_com, port);
}

}  // namespace

short mmc_80(short file_or_scr) {
    // In the four sections here the third argument is five more than the number of column rows in
    // the heading: 9 for four rows here, 7 for two in mmc_81, 6 for one in mmc_84 and 8 for three
    // in mmc_85. Keep them in step when a heading changes.
    section_writer s(mmc_80_head, file_or_scr, 9, 1, 0, page_checks::printer_only);
    for (int i = 0; i < 2; ++i) {
        const com_port_tb& com = COM_PORT_TB[i];
        // A port without a baud rate leaves its half of the line blank, whatever its other fields
        // hold.
        if (com.BAUDRT == NOT_SET) continue;
        // The second port sits 24 columns to the right of the first, so its texts start at 29, 35
        // and 43 and stay left of the bar at 49.
        put_text(s.line + 5 + 24 * i, table_entry(str_baud_rate, com.BAUDRT));
        put_text(s.line + 11 + 24 * i, table_entry(str_parity_data, com.LENGTH));
        put_text(s.line + 19 + 24 * i, table_entry(str_on_or_off, com.FLOW_CONTROL));
    }
    put_bars(s.line, {25, 49, 56, 63, 69});
    // The columns do not follow the index order of COM_ACC_TB: entry 1 is SMDR, entry 3 REMOTE and
    // entry 2 TRAFFIC.
    put_text(s.line + 51, com_text(COM_ACC_TB[1]));
    put_text(s.line + 58, com_text(COM_ACC_TB[3]));
    // The station appears only when a remote port is assigned. is_port runs before is_station, so
    // a number outside the port range is not looked up.
    if (COM_ACC_TB[3] != NOT_SET && is_port(RPGM_BSTN) && is_station(RPGM_BSTN)) {
        mvtlno(RPGM_BSTN, s.line + 65);
    }
    put_text(s.line + 72, com_text(COM_ACC_TB[2]));
    s.emit_line();
    s.finish();
    return 0;
}

short mmc_81(short file_or_scr) {
    section_writer s(mmc_81_head, file_or_scr, 7, 1, 0, page_checks::printer_only);
    put_text(s.line + 5, table_entry(str_yes_or_no, SMDRTB.PROPTN));
    char2str_2(SMDRTB.SMDR_LINE, s.line + 15);
    put_text(s.line + 25, table_entry(str_yes_or_no, SMDRTB.SMDR_IN));
    put_text(s.line + 34, table_entry(str_yes_or_no, SMDRTB.SMDR_AUTH));
    put_text(s.line + 45, table_entry(str_yes_or_no, SMDRTB.SMDR_LESS));
    put_text(s.line + 53, table_entry(str_yes_or_no, SMDRTB.SMDR_ALARM));
    // The name is a fixed field of 16 characters, copied one by one to columns 59 to 74, so it
    // needs no terminator.
    for (int i = 0; i < 16; ++i) s.line[59 + i] = name_char(SMDRTB.CONAME[i]);
    put_bars(s.line, {11, 21, 30, 40, 51, 57});
    s.emit_line();
    s.finish();
    return 0;
}

short mmc_84(short file_or_scr) {
    section_writer s(mmc_84_head, file_or_scr, 6, 5, 15);
    for (int p = 0; p < PORT_COUNT; ++p) {
        // Skipped ports take no slot, so the stations print without gaps.
        if (!is_station(p)) continue;
        char* cell = s.slot();
        mvtlno(static_cast<short>(p), cell + 3);
        // BSLCBK shares its bytes with the trunk record, so this bit has a meaning only after the
        // is_station test above.
        const bool vmaa = (static_cast<std::uint16_t>(BPORTB[p].BSLCBK.BSPBF1) & VMAA_PORT) != 0;
        put_text(cell + 9, str_type[vmaa ? 1 : 0]);
        put_bars(cell, {1, 7});
        s.end_record();
    }
    s.finish();
    return 0;
}

short mmc_85(short file_or_scr) {
    section_writer s(mmc_85_head, file_or_scr, 8, 1, 0, page_checks::printer_only);
    for (int f = 0; f <= 18; ++f) s.line[1 + 4 * f] = '|';
    // Each flag goes after the bars: the terminator of a "YES" blanks the bar after it.
    const int flags = VMAATB.VMFGBF;
    for (int bit = 0; bit < 4; ++bit) {
        // Bits 0 to 3 go to columns 2, 6, 10 and 14. A flag byte of 5 gives YES, NO, YES, NO.
        put_text(s.line + 2 + 4 * bit, str_yes_or_no[(flags >> bit) & 1]);
    }
    for (int i = 0; i < VMAA_OPTION_COUNT; ++i) {
        // An option fills two of the three columns between its bars, so these bars stay whole. The
        // last option, i = 13, lands in columns 74 and 75.
        s.line[22 + 4 * i] = digit_char(VMAATB.VMOPTN[i][0]);
        s.line[23 + 4 * i] = digit_char(VMAATB.VMOPTN[i][1]);
    }
    s.emit_line();
    s.finish();
    return 0;
}
