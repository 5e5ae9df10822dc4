// Screen primitives: the text page in video memory, the BIOS cursor and the
// box-drawing characters.
#pragma once

extern unsigned char* video_ram;  // the text page; null until set_video_ram

void set_video_ram();
void cls();
void print_att(int row, int column, int c, int att);
void PUTSTRNG(const char* s, int row, int column, int att);
void del_box(int rr1, int cc1, int rr2, int cc2, int att);
void mvcur(int row, int column);
unsigned getshape();
void setshape(unsigned x);
void CUROFF();
void CURON();
void english_font();
