// PRNMMC_9: the customer-use flags of the MMC numbers 00 to 89 (MMC90).
#include <cstring>

#include "link/var.h"
#include "platform/pc.h"
#include "report/down_ut.h"
#include "report/prnmmc.h"
#include "report/ramtbl1.h"
#include "report/section.h"

namespace {

constexpr int BLOCK_COUNT = 6;
// Six blocks of 15 cover the numbers 0 to 89, so the highest index into CSTMMC is 75 + 14 = 89,
// within the 100 bytes it has in BACKUP0.
constexpr int MMC_PER_BLOCK = 15;
constexpr short RESERVE = 9;

const char* const str_cus_on_off[2] = {"NO", "YES"};

// Column headers of a block: the MMC numbers, then two rows of labels.
struct cus_block_head {
    const char* numbers;
    const char* label1;
    const char* label2;
};

// Block b describes the numbers from 15 * b on. A label is split over two rows of at most four
// letters per column, apart from the wider last column, and must stay in step with the 5-column
// grid of print_cus_on_off.
constexpr cus_block_head BLOCK_HEADS[BLOCK_COUNT] = {
    {frame_text("| 00 | 01 | 02 | 03 | 04 | 05 | 06 | 07 | 08 | 09 | 10 | 11 | 12 | 13 | 14   |"),
     frame_text("|STN |STN |rese|rese|rese|rese|rese|rese|rese|rese|ANS |CALL|STN |RING|STN   |"),
     frame_text("|LOCK|CODE|rved|rved|rved|rved|rved|rved|rved|rved|MODE|FWD |MISC|FREQ|NAME  |")},
    {frame_text("| 15 | 16 | 17 | 18 | 19 | 20 | 21 | 22 | 23 | 24 | 25 | 26 | 27 | 28 | 29   |"),
     frame_text("|DATE|KEY |STN |rese|rese|PGM |PGM |CUS |PAGE|BARG|HOT |ARM |VAC |rese|reser-|"),
     frame_text("|FORM|EXT |SPD |rved|rved|MODE|CODE|MISC|ZONE|E IN|WARM|CLK |MSG |rved| ved  |")},
    {frame_text("| 30 | 31 | 32 | 33 | 34 | 35 | 36 | 37 | 38 | 39 | 40 | 41 | 42 | 43 | 44   |"),
     frame_text("|STN |TRK |INTE|DOOR|PICK|STN |BOSS|SET |SLT |rese|PBX |TRK |TRK |TRK |TRK   |"),
     frame_text("|COS |USE |RCOM|RING|GRP |GRP |SECR|AOM |TYPE|rved|LINE|DIAL|MISC|RING|NAME  |")},
    {frame_text("| 45 | 46 | 47 | 48 | 49 | 50 | 51 | 52 | 53 | 54 | 55 | 56 | 57 | 58 | 59   |"),
     frame_text("|TRK |DISA|rese|rese|rese|SYS |TONE|SYS |TRK |MAKE|DATE|NITE|rese|rese|reser-|"),
     frame_text("|GRP |LINE|rved|rved|rved|TIME|RATE|TIME|TIME|DENY|ALOW|CODE|rved|rved|ved   |")},
    {frame_text("| 60 | 61 | 62 | 63 | 64 | 65 | 66 | 67 | 68 | 69 | 70 | 71 | 72 | 73 | 74   |"),
     frame_text("|TOLL|TOLL|BPX |AUTH|URG-|WILD|SPD |SYS |rese|rese|NUM |SYS |STN |KEY |reser-|"),
     frame_text("|DENY|ALOW|CODE|CODE|ENT |CHAR|TOLL|SPD |rved|rved|PLAN|KEY |KEY |TEST| ved  |")},
    {frame_text("| 75 | 76 | 77 | 78 | 79 | 80 | 81 | 82 | 83 | 84 | 85 | 86 | 87 | 88 | 89   |"),
     frame_text("|rese|rese|rese|rese|rese|IO  |SMDR|DATA|TRFC|VMAA|VMAA|rese|rese|rese|reser-|"),
     frame_text("|revd|rved|rved|rved|rved|PARA|OPT |BASE|RPT |PORT|OPT |rved|rved|rved| ved  |")},
};

// The YES/NO row of the MMC numbers th to th + 14 and the rule closing the block.
void print_cus_on_off(char* buffer, short th, short file_or_scr) {
    std::memset(buffer, ' ', LINE_SIZE);
    for (int i = 0; i < MMC_PER_BLOCK; ++i) {
        // Just the value 1 counts as YES; 0 and any other value, such as 2, print NO. The texts
        // start at 2, 7, 12 and so on, and a three-letter YES ends before the next bar at 6, 11 or
        // 16.
        put_text(buffer + 2 + 5 * i, str_cus_on_off[CSTMMC[th + i] == 1 ? 1 : 0]);
        buffer[1 + 5 * i] = '|';
    }
    print_data(buffer, file_or_scr);
    count_lines_no_heading(file_or_scr);
    print_line(1, 78, file_or_scr, 2);
    count_lines_no_heading(file_or_scr);
}

}  // namespace

// Prints the six blocks without a section_writer, so page space, line counts and screen changes
// are handled here. The buffer is shared: print_head uses it for the header rows, and
// print_cus_on_off blanks it before building the flag row.
short mmc_90(short file_or_scr) {
    char buffer[LINE_SIZE];

    if (file_or_scr == TO_SCREEN) scr_initial();
    for (int b = 0; b < BLOCK_COUNT; ++b) {
        const cus_block_head& head = BLOCK_HEADS[b];
        printer_reserve(file_or_scr, RESERVE);
        print_line(1, 78, file_or_scr, 0);
        if (b == 0) {
            print_head(1, buffer, "  MMC90:CUSTOMER USE MMC", file_or_scr);
            print_line(1, 78, file_or_scr, 1);
        }
        print_head(1, buffer, head.numbers, file_or_scr);
        print_line(1, 78, file_or_scr, 1);
        print_head(1, buffer, head.label1, file_or_scr);
        print_head(1, buffer, head.label2, file_or_scr);
        print_line(1, 78, file_or_scr, 1);
        // Counts the header in one step. The first block has printed four rules, the title, the
        // numbers and two label rows, which is 8 lines. The others lack the title and its rule,
        // which leaves 6. A line added above has to be added here too.
        count_lines_no_heading(file_or_scr, b == 0 ? 8 : 6);

        print_cus_on_off(buffer, static_cast<short>(MMC_PER_BLOCK * b), file_or_scr);

        if (file_or_scr == TO_SCREEN) {
            // Two blocks fill a screen. After the second and fourth the screen is started afresh,
            // while after the last the code just waits for a key.
            if (b == 1 || b == 3) {
                pc::getch();
                scr_initial();
            } else if (b == 5) {
                pc::getch();
            }
        }
    }
    // The printer's last page is closed here, with prn_line telling how far it has been filled.
    if (file_or_scr == TO_PRINTER) chk_formfeed(prn_line);
    return 0;
}
