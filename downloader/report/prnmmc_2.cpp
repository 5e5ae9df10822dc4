// PRNMMC_2: passcodes, customer on/off, page zone, barge in, hot/warm line,
// alarm reminder and vacant messages.
#include "report/down_ut.h"
#include "report/ports.h"
#include "report/prnmmc.h"
#include "report/section.h"

namespace {

const char* on_or_off(unsigned flags, unsigned bit) { return str_on_or_off[(flags & bit) != 0]; }

void mmc_21_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC21:CHANGE PASSCODE",
        {"|   TECHNICIAN PASSCODE                |      CUSTOMER PASSCODE              |"});
}

void mmc_22_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC22:CUSTOMER ON/OFF",
        {"|STN|  BGM  |  DND  |  DOOR  |  HUNT  |  MIKE  |PAGE USE|PAGE RECEIVE| SMDR  |"});
}

void mmc_23_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC23:PAGE ZONE",
        {"| STN | NO | STN | NO | STN | NO | STN | NO | STN | NO | STN | NO | STN | NO |"});
}

void mmc_24_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC24:BARGE IN",
        {"| STN |     TYPE     |      CLASS      | STN |     TYPE     |      CLASS     |"});
}

void mmc_25_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC25:HOT/WARM LINE",
        {"| STN | DESTINATION |  DELAY TIME       | STN | DESTINATION |  DELAY TIME    |"});
}

void mmc_26_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC26:ALARM REMINDER",
        {"| STN |ALARM | ALARM |DAY    |ALARM | ALARM |DAY    |ALARM | ALARM |DAY      |",
         "|     |   NO |   TIME| /DAILY|   NO |  TIME | /DAILY|   NO |  TIME | /DAILY  |"});
}

void mmc_27_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC27:VACANT MESSAGE",
        {"| MSG NO |           MESSAGE           | MSG NO |           MESSAGE          |"});
}

}  // namespace

short mmc_21(short file_or_scr) {
    section_writer w(mmc_21_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    for (int i = 0; i < 4; ++i) {
        w.line[10 + i] = digit_char(TECHPS[i]);
        w.line[53 + i] = digit_char(CSTMPS[i]);
    }
    put_bars(w.line, {40});
    w.emit_line();
    w.finish();
    return 0;
}

short mmc_22(short file_or_scr) {
    section_writer w(mmc_22_head, file_or_scr, 6);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        const bslcbk& stn = BPORTB[p].BSLCBK;
        const unsigned flags = stn.BSPFBF;
        const unsigned flags1 = stn.BSPBF1;
        char* line = w.slot();
        mvtlno(p, line + 2);
        put_text(line + 8, on_or_off(flags1, 0x0001));
        put_text(line + 16, on_or_off(flags, 0x1000));
        put_text(line + 24, on_or_off(flags1, 0x0020));
        put_text(line + 33, on_or_off(flags1, 0x0002));
        put_text(line + 42, on_or_off(flags1, 0x0004));
        put_text(line + 52, on_or_off(flags, 0x0200));
        put_text(line + 62, on_or_off(flags, 0x0400));
        put_text(line + 73, on_or_off(flags1, 0x0008));
        put_bars(line, {5, 13, 21, 30, 39, 48, 57, 70});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_23(short file_or_scr) {
    section_writer w(mmc_23_head, file_or_scr, 6, 7, 11);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        const signed char zone = BPORTB[p].BSLCBK.PGROUP;
        char* slot = w.slot();
        mvtlno(p, slot + 3);
        if (zone == 0) {
            put_text(slot + 9, "NO");
        } else {
            slot[9] = digit_char(zone);
        }
        put_bars(slot, {1, 7});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_24(short file_or_scr) {
    section_writer w(mmc_24_head, file_or_scr, 6, 2, 39);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        const unsigned flags = BPORTB[p].BSLCBK.BSPFBF;
        char* slot = w.slot();
        mvtlno(p, slot + 3);
        put_text(slot + 9, table_entry(str_barge_in_type, OVRTYP));
        slot[31] = char_yes_or_no[(flags & 0x0001) != 0];
        slot[32] = char_yes_or_no[(flags & 0x0002) != 0];
        put_bars(slot, {1, 7, 22});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_25(short file_or_scr) {
    section_writer w(mmc_25_head, file_or_scr, 6, 2, 40);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        const bslcbk& stn = BPORTB[p].BSLCBK;
        char* slot = w.slot();
        mvtlno(p, slot + 3);
        mvtlno(stn.HOTLIN, slot + 13);
        char2str_3(stn.HOTTIM, slot + 25);
        put_text(slot + 29, "SEC");
        put_bars(slot, {1, 7, 21});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_26(short file_or_scr) {
    section_writer w(mmc_26_head, file_or_scr, 7);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        char* line = w.slot();
        mvtlno(p, line + 3);
        for (int j = 0; j < 3; ++j) {
            const almentry& alarm = BPORTB[p].BSLCBK.ALRMTB[j];
            char* slot = line + 23 * j;
            put_text(slot + 10, str_alarm_no[j]);
            if (alarm.ALMTIM[0] != -1) {
                hexa2str_2(alarm.ALMTIM[0], slot + 17);
                hexa2str_2(alarm.ALMTIM[1], slot + 19);
            }
            put_text(slot + 24, str_day_or_daily[(alarm.ALMCBF & 0x10) != 0]);
        }
        for (int j = 0; j < 3; ++j) put_bars(line + 23 * j, {7, 14, 22});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_27(short file_or_scr) {
    section_writer w(mmc_27_head, file_or_scr, 6, 2, 39, page_checks::printer_only);
    for (int i = 0; i < 10; ++i) {
        char* slot = w.slot();
        char2str_2(11 + i, slot + 5);
        for (int c = 0; c < 16; ++c) slot[12 + c] = name_char(AVNTMS[i][c]);
        put_bars(slot, {1, 10});
        w.end_record();
    }
    w.finish();
    return 0;
}
