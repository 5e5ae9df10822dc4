// PRNMMC_5: the timer and counter sections MMC50-54, MMC56 and MMC57.
#include <cstddef>
#include <cstdint>

#include "report/down_ut.h"
#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/section.h"

namespace {

using converter = void (*)(short var, char* str);

// A timer line: its label, the stored byte, how it prints and its unit.
struct timer_row {
    const char* label;
    const signed char& value;
    converter convert;
    int column;  // where the converted value starts
    const char* unit;
};

// Prints timer rows with their label, value and unit; after `turn_after`
// rows the screen page turns.
template <std::size_t N>
void print_timers(section_writer& s, const timer_row (&rows)[N], int bar, int unit_column,
                  std::size_t turn_after) {
    for (std::size_t i = 0; i < N; ++i) {
        const timer_row& row = rows[i];
        put_text(s.line + 1, row.label);
        row.convert(row.value, s.line + row.column);
        put_text(s.line + unit_column, row.unit);
        s.line[bar] = '|';
        s.emit_line();
        if (i + 1 == turn_after) s.screen_break();
    }
}

void mmc_50_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC50:SYSTEM TIMER",
        {"|           TIME                                  |           VALUE          "});
}

void mmc_51_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC51:TONE/RING CADENCE",
        {"|  TONE/RING     |            MODE                                           |"});
}

void mmc_52_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC52:SYSTEM WIDE COUNTER",
        {"|           COUNTER                                     |        VALUE       |"});
}

void mmc_53_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC53:TRUNK WIDE TIMER",
        {"|           TIME                       |                VALUE                |"});
}

void mmc_54_head(short& line, short file_or_scr) {
    print_section_heading(
        line, file_or_scr, "  MMC54:MAKE/BREAK RATIO",
        {"|                 MAKE                |                BREAK                 "});
}

void mmc_56_head(short& line, short file_or_scr) {
    print_section_heading(line, file_or_scr, "  MMC56:ASSIGN AUTO NIGHT TIME");
}

void mmc_57_head(short& line, short file_or_scr) {
    print_section_heading(line, file_or_scr, "  MMC57:CALL COST");
}

}  // namespace

short mmc_50(short file_or_scr) {
    const timer_row rows[] = {
        {"| ALM R INT(Alarm ring interval)", ALMRING_INT_TM, char2str_3, 64, "sec"},
        {"| ALM R DUR(Alarm ring duration)", ARNGTM, char2str_3, 64, "sec"},
        {"| ARDL INT(Auto redial interval)", ARINTM, char2str_3, 64, "sec"},
        {"| ARDL RELS(Auto redial release time)", ARD_RLS_TM, char2str_3, 64, "sec"},
        {"| CBACK NOA(Callback no answer time)", CRCLTM, char2str_3, 64, "sec"},
        {"| CO CO DIS(Co to co disconnect time)", COCOTM, char2str_3, 64, "min"},
        {"| DOOR RELS(Door release time)", DORLTM, char2str_4_100, 63, "msec"},
        {"| DOR R OFF(Door ring off duration)", DRDTTM, char2str_3, 64, "sec"},
        {"| FIRST DGT(First digit wait time)", FDGTTM, char2str_3, 64, "sec"},
        {"| HOOK OFF(Hook off time)", SLT_HOFF_TM, char2str_4_20, 63, "msec"},
        {"| INTER DGT(Inter digit time)", IDGTTM, char2str_3, 64, "sec"},
        {"| MMC OUT(MMC session time)", MMCLTM, char2str_3, 64, "sec"},
        {"| OFF R INT(Off hook ring interval)", ORINTM, char2str_3, 64, "sec"},
        {"| PAGE MAX(Page duration)", PAGETM, char2str_3, 64, "sec"},
        {"| RCAL DISC(Recall disconnect time)", RECL_DISC_TM, char2str_3, 64, "min"},
        {"| RCAL RING(Recall ring length)", RECL_RING_TM, char2str_3, 64, "sec"},
        {"| RCAL WAIT(Recall waiting time)", RECL_WAIT_TM, char2str_3, 64, "sec"},
        {"| RCAL HOLD(Recall hold time)", HRCLTM, char2str_3, 64, "sec"},
        {"| RCAL TRSF(Recall transfer time)", TRCLTM, char2str_3, 64, "sec"},
        {"| SLT F MIN(Minimum SLT flash time)", FLSH_MIN_TM, char2str_4_20, 63, "msec"},
        {"| SLT F MAX(Maximum SLT flash time)", FLSH_MAX_TM, char2str_4_20, 63, "msec"},
        {"| SMDR PULS(SMDR start time for rotary dialing)", SMDR_PULS_TM, char2str_3, 64, "sec"},
        {"| SMDR DTMF(SMDR start time for touchtone dialing)", SMDR_DTMF_TM, char2str_3, 64,
         "sec"},
    };
    section_writer s(mmc_50_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    print_timers(s, rows, 51, 68, 18);
    s.finish();
    return 0;
}

short mmc_51(short file_or_scr) {
    section_writer s(mmc_51_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    for (int i = 0; i < 7; ++i) {
        put_text(s.line + 3, str_tone_or_ring[i]);
        if (TONRAM[i][0] == -1) {
            put_text(s.line + 25, "CONTINUOUS");
        } else {
            for (int step = 0; step < 4; ++step)
                char2str_4_50(TONRAM[i][step], s.line + 25 + 6 * step);
        }
        s.line[18] = '|';
        s.emit_line();
    }
    s.finish();
    return 0;
}

short mmc_52(short file_or_scr) {
    struct counter_row {
        const char* label;
        const signed char& value;
    };
    const counter_row rows[] = {
        {"| ALM COUNTER(Alarm reminder counter)", ALM_COUNT},
        {"| ARDL COUNTER(Auto redial counter)", ARDATM},
        {"| CAMP ON COUNTER(Camp on tone counter)", CAMP_TONE_COUNT},
    };
    section_writer s(mmc_52_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    for (const counter_row& row : rows) {
        put_text(s.line + 1, row.label);
        char2str_2(row.value, s.line + 67);
        s.line[57] = '|';
        s.emit_line();
    }
    s.finish();
    return 0;
}

short mmc_53(short file_or_scr) {
    const timer_row rows[] = {
        {"| CLEARING(Clearing time)", CLEARING_TM, char2str_5_div_10, 56, "sec"},
        {"| CO SUPV(CO supervision time)", DISCTM, char2str_4_100, 53, "msec"},
        {"| F DGT DLY(First digit delay time)", FDGT_DLY_TM, char2str_5_100, 52, "msec"},
        {"| FLASH PBX(PBX flash time)", PFLSTM, char2str_5_100, 52, "msec"},
        {"| MFS ON TM(MF sender on time)", DTMF_ON_TM, char2str_5_100, 52, "msec"},
        {"| MFS OFF TM(MF sender off time)", DTMF_OFF_TM, char2str_5_100, 52, "msec"},
        {"| NEW CALL(New call time)", NWCLTM, char2str_5_100, 52, "msec"},
        {"| NO RING(No ring time)", NO_RING_TM, char2str_5_div_10, 56, "sec"},
        {"| PAUSE TM(Pause time)", PAUSTM, char2str_5_div_10, 56, "sec"},
        {"| RNG DETCT(Ring detect time)", RDTCTM, char2str_5_100, 52, "msec"},
    };
    section_writer s(mmc_53_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    print_timers(s, rows, 40, 58, 9);
    s.finish();
    return 0;
}

short mmc_54(short file_or_scr) {
    section_writer s(mmc_54_head, file_or_scr, 6, 1, 0, page_checks::printer_only);
    char2str_2(PMAKTM, s.line + 20);
    s.line[39] = '|';
    char2str_2(PBRKTM, s.line + 58);
    s.emit_line();
    s.finish();
    return 0;
}

short mmc_56(short file_or_scr) {
    static const char* const block_text[3] = {
        "                 WEEK1                |                WEEK2",
        "               SATURDAY1              |               SATURDAY2",
        "                SUNDAY1               |                SUNDAY2",
    };
    section_writer s(mmc_56_head, file_or_scr, 4, 1, 0, page_checks::printer_only);
    for (int block = 0; block < 3; ++block) {
        if (file_or_scr != TO_PRINTER) print_line(1, 78, file_or_scr, 0);
        put_text(s.line + 1, block_text[block]);
        s.emit_line();
        s.emit_rule();
        put_text(s.line + 1,
                 "|  DAY  |          | NIGHT |          |  DAY  |          | NIGHT |           |");
        for (int b = 0; b < 2; ++b) {
            const auto_night_tb& times = AUTO_NIGHT_TB[2 * block + b];
            char* at = s.line + 38 * b;
            hexa2str_2(times.NIGHT_END_HOUR, at + 13);
            hexa2str_2(times.NIGHT_END_MIN, at + 15);
            hexa2str_2(times.NIGHT_START_HOUR, at + 32);
            hexa2str_2(times.NIGHT_START_MIN, at + 34);
        }
        s.emit_line();
        if (block < 2) close_block(file_or_scr);
    }
    s.finish();
    return 0;
}

short mmc_57(short file_or_scr) {
    section_writer s(mmc_57_head, file_or_scr, 4, 1, 0, page_checks::printer_only);
    put_text(s.line + 1, "|       CALL COST                     |");
    char2str_4_code(static_cast<short>(static_cast<std::uint16_t>(CALL_COST)), s.line + 50);
    s.emit_line();
    s.finish();
    return 0;
}
