// PRNMMC_1: station settings, call forward and station speed dial.
#include "link/var.h"
#include "report/down_ut.h"
#include "report/ports.h"
#include "report/prnmmc.h"
#include "report/ramtbl2.h"
#include "report/section.h"

namespace {

const char* on_or_off(unsigned flags, unsigned bit) { return str_on_or_off[(flags & bit) != 0]; }

void stn_mmc_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC00,MMC10,MMC12,MMC14,MMC30",
        {"|STN|LOCK  |ANSWER|           STATION ON/OFF            |    NAME      |TOLL |",
         "|NO.|      |MODE  |-------------------------------------|              |CLASS|",
         "|   |      |      |AUTO|AUTO |HEAD| HOT  |KEY |RING|RING|              |     |",
         "|   |      |      |HOLD|TIMER|SET |KEYPAD|TONE|LINE|FREQ|              |     |"});
}

void mmc_11_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC11: CALL FORWARD",
        {"|STN|     DESTINATION     |NO ANS TIME |STN|   DESTINATION       |NO ANS TIME|",
         "|NO.|---------------------|            |NO.|-------------------- |-----------|",
         "|   | ALL | BUSY | NO ANS |            |   | ALL | BUSY | NO ANS |           |"});
}

void mmc_17_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC17: STATION SPEED DIAL",
        {"|STN NO |ENTRY NO|                         SPEED DIAL NO                     |"});
}

}  // namespace

short stn_mmc(short file_or_scr) {
    prn_line = 0;
    section_writer w(stn_mmc_head, file_or_scr, 9);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        const bslcbk& stn = BPORTB[p].BSLCBK;
        const unsigned flags0 = stn.BSPBF0;
        const unsigned tclass = static_cast<unsigned char>(BPORTB[p].TCLASS);
        char* line = w.slot();
        mvtlno(p, line + 2);
        put_text(line + 6, table_entry(str_stn_lock, stn.LOCKBF));
        put_text(line + 13, table_entry(str_ans_mode, stn.ANSMOD));
        put_text(line + 20, on_or_off(flags0, 0x0001));
        put_text(line + 25, on_or_off(stn.BSPFBF, 0x0800));
        put_text(line + 31, on_or_off(flags0, 0x2000));
        put_text(line + 36, on_or_off(flags0, 0x0080));
        put_text(line + 43, on_or_off(flags0, 0x0100));
        put_text(line + 48, on_or_off(flags0, 0x0100));  // ring line: the key tone bit
        line[53] = table_entry(str_ring_freq, stn.RPITCH);
        mvname(p, line + 59);
        line[74] = table_entry(str_class_of_service, tclass >> 4);
        line[75] = table_entry(str_class_of_service, tclass & 0x0F);
        put_bars(line, {5, 12, 19, 24, 30, 35, 42, 47, 52, 57, 72});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_11(short file_or_scr) {
    section_writer w(mmc_11_head, file_or_scr, 8, 2, 39);
    for (int p = 0; p < PORT_COUNT; ++p) {
        if (!is_station(p)) continue;
        const bslcbk& stn = BPORTB[p].BSLCBK;
        char* slot = w.slot();
        mvtlno(p, slot + 2);
        if (stn.FWRDID & 0x0F) mvtlno(stn.FWDPRT[0], slot + 7);
        if (stn.FWRDID & 0xF0) mvtlno(stn.FWDPRT[1], slot + 13);
        mvtlno(stn.FWDPRT[2], slot + 21);
        char2str_3(stn.FWDTIM, slot + 30);
        put_text(slot + 34, "SEC");
        put_bars(slot, {1, 5, 11, 18, 27});
        w.end_record();
    }
    w.finish();
    return 0;
}

short mmc_17(short file_or_scr) {
    section_writer w(mmc_17_head, file_or_scr, 6);
    int s = 0;  // station ordinal: row of STN_SPDTBL
    for (int p = 0; p < PORT_COUNT && s < STATION_COUNT; ++p) {
        if (!is_station(p)) continue;
        for (int e = 0; e < 20; ++e) {
            const spdentry& entry = STN_SPDTBL[s][e];
            if (entry.NOSPNM == 0) continue;
            char* line = w.slot();
            mvtlno(p, line + 4);
            char2str_2(e, line + 13);
            if (entry.SPDPRT != -1) {
                mvtlno(entry.SPDPRT, line + 21);
                put_text(line + 25, "-");
            }
            const int bytes = entry.NOSPNM < 15 ? entry.NOSPNM : 15;
            for (int i = 0; i < bytes; ++i) nibble2byte(entry.SPNUMB[i], line + 27 + 2 * i);
            put_bars(line, {9, 18});
            w.end_record();
        }
        ++s;
    }
    w.finish();
    return 0;
}
