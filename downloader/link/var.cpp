#include "link/var.h"

signed char CMH = 0x4F, CMH1 = 0x4E, CML = 0x4C, CMB = 0x00, CMR = 0x2E, CSH = 0x2F, CSH1 = 0x24,
            CSL = 0x2E, CSB = 0x00, CSR = 0x4F, CH = 0x2F, CHH = 0x2E, CSSH = 0x1F, CSSH1 = 0x1B,
            CSSL = 0x1B, CSSB = 0x00, CSSR = 0x4E, CH1 = 0x7F, CH2 = 0x7E, CH3 = 0x7F, CH4 = 0x77,
            CH5 = 0x5E, CH6 = 0x1F, CH7 = 0x0E, CH8 = 0x7B, CH9 = 0x33, CR1 = 0x5F, CR2 = 0x2F,
            CH5W = static_cast<signed char>(0x8B), CN = 0x3E, CR = 0x5F,
            CW = static_cast<signed char>(0xCE), CWW = static_cast<signed char>(0xCF), CK = 0x3F,
            CL = 0x3B, CM = 0x3E;
int color = 0;

signed char DA, BF, C0, D9, B3, C4, C5, C1, C2, B4, C3, C9, BB, C8, BC, BA, CD, CA, CB, CF, D1, C7,
    B6;

char bblank[51];
char buf[100];

int comm_port;
int flag_send = 0;
unsigned char* t_ptr;
int rxtx_flag;
int t_row, t_col;
int exit_status = 1;

FILE* ram_fp;
FILE* down_fp;
FILE* scr_fp;

short LINE_PER_PAGE = 0;
short prn_line;

const char* esc = " ESC ";
const char* y_or_n = "? (y/n) :";
char xbuf[50];
char ybuf[50];
int scr_open = 1;
int yyear, mmonth, dday, wweek;

int echo_on = 0, del_enable = 0;
char tbuf[10];
