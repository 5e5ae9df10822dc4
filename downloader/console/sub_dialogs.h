// Console key waits, small dialogs, input fields, the command editor, the
// framed menu, text tests and cell helpers.
#pragma once

#include <cstdint>

// BIOS scan codes the console routines decide by.
inline constexpr int SC_ESC = 0x01;
inline constexpr int SC_BACKSPACE = 0x0E;
inline constexpr int SC_TAB = 0x0F;
inline constexpr int SC_ENTER = 0x1C;
inline constexpr int SC_Y = 0x15;
inline constexpr int SC_N = 0x31;
inline constexpr int SC_P = 0x19;
inline constexpr int SC_D = 0x20;
inline constexpr int SC_H = 0x23;
inline constexpr int SC_A = 0x1E;
inline constexpr int SC_F1 = 0x3B;
inline constexpr int SC_F3 = 0x3D;
inline constexpr int SC_HOME = 0x47;
inline constexpr int SC_UP = 0x48;
inline constexpr int SC_PGUP = 0x49;
inline constexpr int SC_LEFT = 0x4B;
inline constexpr int SC_RIGHT = 0x4D;
inline constexpr int SC_END = 0x4F;
inline constexpr int SC_DOWN = 0x50;
inline constexpr int SC_PGDN = 0x51;
inline constexpr int SC_INS = 0x52;
inline constexpr int SC_DEL = 0x53;

// Character codes looked at.
inline constexpr int CH_CTRL_A = 0x01;
inline constexpr int CH_CTRL_Z = 0x1A;

struct key_code {
    int scan;  // Ctrl-Z comes back as SC_ESC
    int ch;
};

// One key wait: pumps the serial link until a key waits, then reads it.
// Ctrl-Z becomes ESC; Ctrl-A writes the screen dump when `dump` is set.
// Once the keyboard input has ended every wait returns ESC.
key_code key_wait(bool dump);

int WAITING();
int yes_or_no(int row, int column, int att);
int yes_no_func(const char* msg, int s_r, int s_c, int att, int att1);
int any_key(int row, int column);
void select_msg(const char* s, int row, int column);
void stop_msg();

int getinput(char* s, int lim, int att, int del);
int call_getinput(char* s, int length, int att, int del, int row, int col, long max_val, int type);
int get_command();

int MENU_SEL(const char* const* menu, int menu_su, int s_row, int s_col, int n, int box_flag,
             int help, int att1);
void make_box(int r1, int c1, int r2, int c2, int att);

int hexa(const char* s);
int decimal(int c);
int DECIMAL_DATA(const char* s);
int blank_line(const char* p);
int arrow_key(int key);
int findword(const char* s, const char* t);

void mvback(int att);
void getposition(int* r, int* c);
void printchar(int row, int column, int c);
void printcc(int c);
void ch_att(int row, int col, int len, int att);
int getch_ram(int row, int column);
void beeptone();

int set_font();
void korean_font();
