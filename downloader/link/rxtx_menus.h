// Small facilities around the link: single-byte answers, the echo and
// delete-key settings, the tick difference, the byte trace window, the
// file-name dialogs and the lines-per-page menu.
#pragma once

#include <cstdint>
#include <cstdio>

extern char f_name[30];       // the name typed into a file-name dialog
extern unsigned long s_time;  // tick count time_difference measures from
extern uint16_t dtime;        // its last result
extern int rxtx_open;         // the trace file is written
extern FILE* rxtx_fp;         // the trace file

void ACK();
void NAK();
void NOP();
int ECHO();
int DEL_KEY();
uint16_t time_difference();
int disp_rxtx_data();
// While the trace file is on: a line break before a packet's start byte, then tbuf.
void trace_byte(unsigned char byte);
int getfile_name();
int getfile_name_disp();
int getfile_name_down();
int SET_LINE_PER_PAGE();
