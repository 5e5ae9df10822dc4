// PRNMMC_3: trunk and intercom use, door ring, pickup and station groups,
// boss/secretary, add-on modules, SLT dial type and data line.
#include <cstring>

#include "report/down_ut.h"
#include "report/ports.h"
#include "report/prnmmc.h"
#include "report/section.h"

namespace {

// Bit s of an access map: port s may dial (or answer) the port that holds it.
bool access_bit(const signed char (&map)[6], int s) { return (map[s / 8] >> (s % 8)) & 1; }

// The members of a group, at most PORT_COUNT.
struct member_list {
    int port[PORT_COUNT];
    int count = 0;
};

member_list members_of(int head, const signed char (&next)[PORT_COUNT]) {
    member_list list;
    for_each_member(head, next, [&list](int member) { list.port[list.count++] = member; });
    return list;
}

void mmc_31_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC31:TRUNK USE",
        {"| STN |TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW|TRK|DIAL/ANSW |"});
}

void mmc_32_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC32:INTERCOM USE",
        {"|STN |STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|STN|DIAL|"});
}

void mmc_33_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC33:ASSIGN DOOR RING",
        {"|DOOR NO|     DAY      |      NIGHT    |DOOR NO|     DAY      |     NIGHT    "});
}

void mmc_34_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC34:PICKUP GROUP",
        {"| NO |                                 MEMBER                                |"});
}

void mmc_35_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC35:ASSIGN STATION GROUP",
        {"| NO  | RING MODE |OVERFLOW TIME|GROUP TRANS.TIME|OVERFLOW PORT| GROUP TYPE "});
}

void mmc_36_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC36:ASSIGN BOSS/SECRATARY",
        {"|  SEC   | BOSS1 | BOSS2 |   SEC   | BOSS1 | BOSS2 |   SEC   | BOSS1 | BOSS2 |"});
}

void mmc_37_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC37:ASSIGN ADD-ON MODULE",
        {"|  STN  |   AOM    |  STN  |   AOM    |  STN  |   AOM    |  STN  |   AOM     |"});
}

const char* const TYPE_HEADER =
    "| STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE  | STN |  TYPE    |";

void mmc_38_head(short& scr_line, short file_or_scr) {
    print_section_heading(scr_line, file_or_scr, "  MMC38:SLT DIAL TYPE", {TYPE_HEADER});
}

void mmc_39_head(short& scr_line, short file_or_scr) {
    print_section_heading(scr_line, file_or_scr, "  MMC39:DATA LINE", {TYPE_HEADER});
}

// MMC38 and MMC39: every station with the text of one flag bit of BSPBF0.
void station_types(section_writer& w, int type_column, const char* const (&texts)[2]) {
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        char* slot = w.slot();
        mvtlno(p, slot + 3);
        put_text(slot + type_column, texts[(BPORTB[p].BSLCBK.BSPBF0 & 0x0040) != 0]);
        put_bars(slot, {1, 7});
        w.end_record();
    }
}

}  // namespace

short mmc_31(short file_or_scr) {
    section_writer w(mmc_31_head, file_or_scr, 6);
    for (int s = 0; s < PORT_COUNT; ++s) {
        if (!is_station(s)) continue;
        int k = 0;
        for (int t = 0; t < PORT_COUNT; ++t) {
            if (!is_trunk(t)) continue;
            if (k == 0) {
                std::memset(w.line, ' ', LINE_SIZE);
                mvtlno(s, w.line + 3);
            }
            char* slot = w.line + 14 * k;
            mvtlno(t, slot + 8);
            slot[15] = char_yes_or_no[access_bit(BPORTB[t].DACCTB, s)];
            slot[16] = char_yes_or_no[access_bit(BPORTB[t].BTRKBK.AACCTB, s)];
            put_bars(slot, {7, 11});
            if (++k == 5) {
                w.emit_line();
                k = 0;
            } else {
                w.screen_check();
            }
        }
        if (k != 0) w.emit_line(page_checks::printer_only);
    }
    w.finish();
    return 0;
}

short mmc_32(short file_or_scr) {
    section_writer w(mmc_32_head, file_or_scr, 6);
    for (int s = 0; s < PORT_COUNT; ++s) {
        if (!is_station(s)) continue;
        int k = 0;
        bool first_line = true;
        for (int t = 0; t < PORT_COUNT; ++t) {
            if (!is_station(t)) continue;
            if (k == 0) {
                std::memset(w.line, ' ', LINE_SIZE);
                if (first_line) mvtlno(s, w.line + 2);
            }
            char* slot = w.line + 9 * k;
            mvtlno(t, slot + 7);
            slot[12] = char_yes_or_no[access_bit(BPORTB[t].DACCTB, s)];
            put_bars(slot, {6, 10});
            if (++k == 8) {
                w.emit_line();
                k = 0;
                first_line = false;
            } else {
                w.screen_check();
            }
        }
        if (k != 0) w.emit_line(page_checks::printer_only);
    }
    w.finish();
    return 0;
}

short mmc_33(short file_or_scr) {
    section_writer w(mmc_33_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    for (int d = 0; d < 2; ++d) {
        char* slot = w.line + 39 * d;
        put_text(slot + 3, "DOOR");
        slot[7] = digit_char(1 + d);
        mvtlno(DOOR_DRTB[d], slot + 15);
        mvtlno(DOOR_NRTB[d], slot + 31);
        put_bars(slot, {1, 9, 24});
    }
    w.emit_line();
    w.finish();
    return 0;
}

short mmc_34(short file_or_scr) {
    section_writer w(mmc_34_head, file_or_scr, 6);
    for (int g = 0; g < 10; ++g) {
        const member_list group = members_of(PICKHD[g], PICKTB);
        if (group.count == 0) continue;
        std::memset(w.line, ' ', LINE_SIZE);
        put_bars(w.line, {6});
        char2str_2(g, w.line + 3);
        for (int i = 0; i < group.count; ++i) {
            const int j = i % 11;
            mvtlno(group.port[i], w.line + 9 + 6 * j);
            put_bars(w.line, {13 + 6 * j});
            if (i == group.count - 1) {
                w.emit_line(page_checks::none);
            } else if (j == 10) {
                w.emit_line();
            }
        }
    }
    w.finish();
    return 0;
}

short mmc_35(short file_or_scr) {
    section_writer w(mmc_35_head, file_or_scr, 6);
    for (int g = 0; g < 20; ++g) {
        const bhtentry& hunt = BHGPTB[g];
        const member_list group = members_of(hunt.HTHEAD, HTGPTB);
        if (group.count == 0) continue;
        const unsigned type = static_cast<unsigned char>(hunt.HTRGTP);
        std::memset(w.line, ' ', LINE_SIZE);
        mvtlno(FIRST_STATION_GROUP_CODE + g, w.line + 3);
        put_text(w.line + 8, table_entry(str_ring_mode, type & 0x0F));
        char2str_3(hunt.HTOVFL, w.line + 23);
        put_text(w.line + 27, "SEC");
        char2str_3(hunt.HT_GR_TRCL_TM, w.line + 39);
        put_text(w.line + 43, "SEC");
        mvtlno(hunt.HTNXDS, w.line + 55);
        put_text(w.line + 65, table_entry(str_group_type, type >> 4));
        put_bars(w.line, {7, 19, 33, 50, 64});
        w.emit_line(page_checks::printer_only);

        std::memset(w.line, ' ', LINE_SIZE);
        put_bars(w.line, {7});
        for (int i = 0; i < group.count; ++i) {
            const int j = i % 17;
            mvtlno(group.port[i], w.line + 8 + 4 * j);
            put_bars(w.line, {11 + 4 * j});
            if (j == 16 || i == group.count - 1) w.emit_line();
        }
    }
    w.finish();
    return 0;
}

short mmc_36(short file_or_scr) {
    section_writer w(mmc_36_head, file_or_scr, 6, 3, 25);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p) || !(BPORTB[p].BPTFLG & 0x0002)) continue;
        char* slot = w.slot();
        mvtlno(p, slot + 4);
        mvtlno(BPORTB[p].EXCUPT[0], slot + 13);
        mvtlno(BPORTB[p].EXCUPT[1], slot + 21);
        put_bars(slot, {1, 10, 18});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_37(short file_or_scr) {
    section_writer w(mmc_37_head, file_or_scr, 6, 4, 19);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p) || !is_port(BPORTB[p].BSLCBK.DSBXPT)) continue;
        char* slot = w.slot();
        mvtlno(p, slot + 4);
        mvtlno(BPORTB[p].BSLCBK.DSBXPT, slot + 13);
        put_bars(slot, {1, 9});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_38(short file_or_scr) {
    section_writer w(mmc_38_head, file_or_scr, 6, 5, 15);
    station_types(w, 10, str_slt_type);
    w.finish();
    return 0;
}

short mmc_39(short file_or_scr) {
    section_writer w(mmc_39_head, file_or_scr, 6, 5, 15);
    station_types(w, 9, str_data_line);
    w.finish();
    return 0;
}
