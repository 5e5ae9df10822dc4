#include "link/rxtx_menus.h"

#include <cstdlib>

#include "console/sub.h"
#include "console/sub_dialogs.h"
#include "console/sub_pager.h"
#include "link/rxtx.h"
#include "link/sio.h"
#include "link/var.h"

char f_name[30];
unsigned long s_time = 0;
uint16_t dtime;
int rxtx_open = 0;
FILE* rxtx_fp;

namespace {

constexpr unsigned long TICKS_PER_DAY = 0x1800B0;  // the BIOS count starts again at 0 then

const char* const echo_str[2] = {" OFF ", " ON "};
const char* const str_line[5] = {"20", "30", "40", "50", "60"};

// Sends one byte on COM1, whatever port is bound.
void send_com1(unsigned char byte) {
    tx_data = byte;
    SEND_COM1();
}

// The on/off menu of a setting: 0 after ESC, else 1 with the setting changed.
int setting_menu(int& setting) {
    cls();
    std::snprintf(buf, sizeof buf, "Current condition : %s", echo_str[setting != 0 ? 1 : 0]);
    PUTSTRNG(buf, 8, 31, CK);
    PUTSTRNG(esc, 13, 38, CR);
    const int choice = MENU_SEL(echo_str, 2, 9, 35, 0, 1, 0, CN);
    if (choice < 0) return 0;
    setting = choice;
    return 1;
}

// The file-name dialog; `help` draws its help text between frame and field.
int file_name_dialog(void (*help)()) {
    cls();
    make_box(9, 20, 11, 59, CN);
    PUTSTRNG("File name :", 10, 22, CN);
    if (help != nullptr) help();
    const int r = call_getinput(f_name, 22, CK, 2, 10, 34, 0, 0);
    return r == -1 || f_name[0] == '\0' ? -1 : 1;
}

}  // namespace

void ACK() { send_com1(0x06); }

void NAK() { send_com1(0x07); }

void NOP() {}

int ECHO() { return setting_menu(echo_on); }

int DEL_KEY() { return setting_menu(del_enable); }

uint16_t time_difference() {
    const unsigned long now = static_cast<unsigned long>(t_ptr[0]) |
                              static_cast<unsigned long>(t_ptr[1]) << 8 |
                              static_cast<unsigned long>(t_ptr[2]) << 16 |
                              static_cast<unsigned long>(t_ptr[3]) << 24;
    // Past midnight the count has started again from 0.
    const unsigned long elapsed = now >= s_time ? now - s_time : now + TICKS_PER_DAY - s_time;
    dtime = static_cast<uint16_t>(elapsed);
    return dtime;
}

int disp_rxtx_data() {
    if (rxtx_flag == 0) return 0;
    if (t_col > 76) {
        ++t_row;
        t_col = 0;
        if (rxtx_open != 0 && rxtx_fp != nullptr) std::fputc('\n', rxtx_fp);
        if (t_row > 23) {
            scroll_up(0, 0, 23, 79, 1, 0x06, CN);
            t_row = 23;
        }
    }
    const int att = rx_att == 1 ? CN : CR;
    for (const char* p = tbuf; *p != '\0'; ++p) print_att(t_row, t_col++, *p, att);
    return 1;
}

void trace_byte(unsigned char byte) {
    if (rxtx_open == 0 || rxtx_fp == nullptr) return;
    if (byte == 0x02) std::fputc('\n', rxtx_fp);
    std::fputs(tbuf, rxtx_fp);
}

int getfile_name() { return file_name_dialog(nullptr); }

int getfile_name_disp() {
    return file_name_dialog([] {
        PUTSTRNG("!!", 14, 8, CR);
        PUTSTRNG("  HELP MESSAGE  : This is previous downloaded hexa file.", 14, 10, CK);
        PUTSTRNG("                  If you input the file name, it will be", 15, 10, CK);
        PUTSTRNG("                  convert to ASCII file,display in screen,", 16, 10, CK);
        PUTSTRNG("                  or print to printer", 17, 10, CK);
    });
}

int getfile_name_down() {
    return file_name_dialog(
        [] { PUTSTRNG("TIP => This is hexa file that download-data saved", 13, 15, CK); });
}

int SET_LINE_PER_PAGE() {
    cls();
    const int choice = MENU_SEL(str_line, 5, 8, 36, 0, 1, 0, CN);
    return choice < 0 ? 0 : std::atoi(str_line[choice]);
}
