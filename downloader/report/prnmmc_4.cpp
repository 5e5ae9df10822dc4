// PRNMMC_4: the trunk sections MMC40-44, MMC45 and MMC46.
#include "report/down_ut.h"
#include "report/ports.h"
#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/section.h"

namespace {

// Trunk flags in BTPFBF.
constexpr unsigned BTPFBF_TOLL_FREE = 0x0001, BTPFBF_FWD = 0x0002, BTPFBF_DTMF = 0x0004, BTPFBF_VOICE_MSG = 0x0008,
                   BTPFBF_PBX = 0x0010, BTPFBF_1A2 = 0x0020, BTPFBF_ROP = 0x1000;

// Trunk options shown in MMC40-44: BTPFBF bit and column.
struct trunk_option {
    unsigned bit;
    int column;
};
constexpr trunk_option TRUNK_OPTIONS[] = {
    {BTPFBF_1A2, 20}, {BTPFBF_FWD, 24}, {BTPFBF_ROP, 28}, {BTPFBF_TOLL_FREE, 34}, {BTPFBF_VOICE_MSG, 44},
};

constexpr int TRUNK_GROUP_COUNT = 11;
constexpr int SHOWN_MEMBERS = 12;  // members a trunk group line holds

void mmc_42_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC40,MMC41,MMC42,MMC43,MMC44",
        {"|TRK| CO/ | TYPE  |          TRUNK ON/OFF         |   RING    |     NAME     |",
         "| NO| PBX |       |-------------------------------|--------------------------|",
         "|   |     |       |1A2|FWD|ROP|TOLL FREE|VOICE MSG| DAY |NIGHT|              |"});
}

void mmc_45_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC45:TRUNK GROUP",
        {"| NO |    MODE   |                             MEMBER                        |"});
}

void mmc_46_head(short& scr_line, short file_or_scr) {
    print_section_heading(
        scr_line, file_or_scr, "  MMC46:ASSIGN DISA LINE",
        {"| TRK NO |          MODE                | TRK NO |          MODE             |"});
}

}  // namespace

short mmc_42(short file_or_scr) {
    section_writer s(mmc_42_head, file_or_scr, 8);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_trunk(p)) continue;
        char* line = s.slot();
        const btrkbk& trunk = BPORTB[p].BTRKBK;
        const unsigned flags = trunk.BTPFBF;
        mvtlno(static_cast<short>(p), line + 2);
        put_text(line + 7, str_co_or_pbx[(flags & BTPFBF_PBX) != 0]);
        put_text(line + 13, str_trk_type[(flags & BTPFBF_DTMF) != 0]);
        for (const trunk_option& option : TRUNK_OPTIONS)
            put_text(line + option.column, str_on_or_off[(flags & option.bit) != 0]);
        mvtlno(trunk.DRNGTB, line + 53);
        mvtlno(trunk.NRNGTB, line + 59);
        mvname(static_cast<short>(p), line + 65);
        put_bars(line, {5, 11, 19, 23, 27, 31, 41, 51, 57, 63});
        s.end_record();
    }
    s.finish();
    return 0;
}

short mmc_45(short file_or_scr) {
    section_writer s(mmc_45_head, file_or_scr, 6);
    for (int g = 0; g < TRUNK_GROUP_COUNT; ++g) {
        char* line = s.slot();
        if (g == 0) {
            line[3] = '9';
        } else {
            line[3] = '8';
            line[4] = digit_char(g - 1);
        }
        put_text(line + 7, table_entry(str_trk_mode, GSELTP));
        put_bars(line, {6, 18});
        int shown = 0;
        for_each_member(TGRPHD[g], TGRPTB, [&](int member) {
            if (shown == SHOWN_MEMBERS) return;
            mvtlno(static_cast<short>(member), line + 19 + 4 * shown);
            line[22 + 4 * shown] = '|';
            ++shown;
        });
        s.end_record();
    }
    s.finish();
    return 0;
}

short mmc_46(short file_or_scr) {
    section_writer s(mmc_46_head, file_or_scr, 6, 2, 40);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_trunk(p)) continue;
        char* slot = s.slot();
        mvtlno(static_cast<short>(p), slot + 4);
        put_text(slot + 15, table_entry(str_disa_mode, BPORTB[p].BTRKBK.DISA_LINE));
        put_bars(slot, {1, 10});
        s.end_record();
    }
    s.finish();
    return 0;
}
