// Shared globals of the downloader (data only, no code).
#pragma once

#include <cstdio>

// Colour attributes, one per screen role; static values are the colour set.
extern signed char CMH, CMH1, CML, CMB, CMR, CSH, CSH1, CSL, CSB, CSR, CH, CHH, CSSH, CSSH1,
    CSSL, CSSB, CSSR, CH1, CH2, CH3, CH4, CH5, CH6, CH7, CH8, CH9, CR1, CR2, CH5W, CN, CR, CW,
    CWW, CK, CL, CM;
extern int color;  // non-zero: colour set, else monochrome set

// Box-drawing characters, named after their code page 437 codes.
extern signed char DA, BF, C0, D9, B3, C4, C5, C1, C2, B4, C3, C9, BB, C8, BC, BA, CD, CA, CB,
    CF, D1, C7, B6;

extern char bblank[51];  // 50 blanks and a terminator
extern char buf[100];    // shared target of formatted text

// Command line and link state.
extern int comm_port;   // 0 COM1, anything else COM2
extern int flag_send;   // 1 while the download talks to the telephone system
extern unsigned char* t_ptr;  // the BIOS tick count, 0000:046Ch
extern int rxtx_flag;         // 1 while the download runs its passes
extern int t_row, t_col;      // position of the byte trace
extern int exit_status;       // 0 once the download and the report succeeded

// Streams closed at shutdown, and the report stream.
extern FILE* ram_fp;   // the image "tmp.hex"
extern FILE* down_fp;  // the report file, text mode, during the report run
extern FILE* scr_fp;   // the screen dump

// Report page state.
extern short LINE_PER_PAGE;  // printer page length
extern short prn_line;       // lines on the current printer page

// Console dialogs, input fields, command editor, screen dump and date.
extern const char* esc;     // " ESC ", the label under a dialog
extern const char* y_or_n;  // "? (y/n) :", the yes/no prompt
extern char xbuf[50];       // the command being typed
extern char ybuf[50];       // the previous command, the editor's template
extern int scr_open;        // screen dumps enabled
extern int yyear, mmonth, dday, wweek;  // set by get_date

// Link settings and the byte trace.
extern int echo_on, del_enable;  // 0 off, 1 on
extern char tbuf[10];            // the trace text of the last byte
