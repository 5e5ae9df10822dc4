#include "console/sub_dialogs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/sub.h"
#include "console/sub_pager.h"
#include "link/rxtx.h"
#include "link/var.h"
#include "platform/pc.h"

namespace {

constexpr int CMD_MAX = 49;  // characters of a command line

// Input field modes.
constexpr int DEL_ENDS = 1;
constexpr int NAVIGATION_ENDS = 2;
constexpr int ENDS_WHEN_FULL = 20;
constexpr int HIDDEN = 50;

pc::REGS bios(int intno, uint8_t function, pc::REGS in = {}) {
    pc::REGS out{};
    in.h.ah = function;
    pc::int86(intno, &in, &out);
    return out;
}

// A key waits at the DOS standard input (also once the input has ended).
bool key_waiting() { return bios(0x21, 0x0B).h.al == 0xFF; }

// A blank below 21h; bytes 80h to FFh count as blanks (signed compare).
bool is_blank(char c) { return static_cast<signed char>(c) <= ' '; }

bool hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The cell of (row, column) in the page, offset in 16 bits as PUTSTRNG takes it.
unsigned char* cell(int row, int column) {
    return video_ram + static_cast<uint16_t>(static_cast<int16_t>(row) * 160 +
                                             static_cast<int16_t>(column) * 2);
}

// The number at the start of `s` after its blanks, in `base`; a value that is
// not a signed 32-bit number comes back as LONG_MAX, above every limit.
long field_value(const char* s, int base) {
    while (*s != '\0' && is_blank(*s)) ++s;
    errno = 0;
    const long v = std::strtol(s, nullptr, base);
    return (errno == ERANGE || v > INT32_MAX) ? LONG_MAX : v;
}

bool accepted(const char* s, int type, long max_val) {
    switch (type) {
    case 1: return DECIMAL_DATA(s) && field_value(s, 10) <= max_val;
    case 2: return hexa(s);
    case 4: return DECIMAL_DATA(s);
    case 5: return hexa(s) && field_value(s, 16) <= max_val;
    default: return true;
    }
}

}  // namespace

key_code key_wait(bool dump) {
    do {
        GET_MSG();
    } while (!key_waiting());
    const pc::REGS k = bios(0x16, 0x00);
    key_code key{k.h.ah, k.h.al};
    if (key.ch == CH_CTRL_Z) key.scan = SC_ESC;
    if (key.ch == CH_CTRL_A && dump) make_file();
    return key;
}

int WAITING() { return key_wait(true).scan; }

int yes_or_no(int row, int column, int att) {
    CURON();
    mvcur(row, column);
    for (;;) {
        const key_code k = key_wait(true);
        if (k.scan == SC_Y || k.scan == SC_N || k.scan == SC_ESC) {
            CUROFF();
            return k.scan;
        }
        if (k.ch != CH_CTRL_A) beeptone();
        mvcur(row, column);
        print_att(row, column, ' ', att);
    }
}

int yes_no_func(const char* msg, int s_r, int s_c, int att, int att1) {
    const int n = static_cast<int>(std::strlen(msg));
    const int e = s_c + n + 14;
    del_box(s_r, s_c, s_r + 3, e, att);
    make_box(s_r, s_c, s_r + 2, e, att);
    PUTSTRNG(msg, s_r + 1, s_c + 2, att);
    PUTSTRNG(y_or_n, s_r + 1, s_c + n + 2, att);
    PUTSTRNG(esc, s_r + 3, (s_c + e) / 2 - 2, att);
    const int answer = yes_or_no(s_r + 1, e - 2, att);
    del_box(s_r, s_c, s_r + 3, e, att1);
    return answer;
}

int any_key(int row, int column) {
    PUTSTRNG(" Press any key. ", row, column, CW);
    return WAITING();
}

void select_msg(const char* s, int row, int column) {
    std::snprintf(buf, sizeof buf, " SELECT %s ", s);
    PUTSTRNG(buf, row, column, CW);
}

void stop_msg() { PUTSTRNG(" If you want to stop, then press ESC key. ", 24, 20, CR); }

int getinput(char* s, int lim, int att, int del) {
    int i = 0;
    s[0] = '\0';
    for (;;) {
        const key_code k = key_wait(true);
        if (k.ch == CH_CTRL_A) continue;
        if (del == DEL_ENDS && k.scan == SC_DEL) return SC_DEL;
        if (del == NAVIGATION_ENDS && arrow_key(k.scan)) {
            s[i] = '\0';
            return k.scan;
        }
        if (k.ch == 0x00) {
            beeptone();
        } else if (k.ch == '$' || k.scan == SC_ESC) {
            return 1;
        } else if (k.scan == SC_BACKSPACE) {
            if (i > 0) {
                s[--i] = '\0';
                mvback(att);
            } else {
                beeptone();
            }
        } else if (k.scan == SC_ENTER) {
            s[i] = '\0';
            return SC_ENTER;
        } else if (i == lim) {
            beeptone();
        } else {
            s[i++] = static_cast<char>(k.ch);
            s[i] = '\0';
            int r = 0, c = 0;
            getposition(&r, &c);
            if (i == 1) PUTSTRNG(bblank + 50 - lim, r, c, att);
            print_att(r, c, del == HIDDEN ? '*' : k.ch, att);
            if (del == ENDS_WHEN_FULL && i == lim) return SC_ENTER;
            mvcur(r, c + 1);
        }
    }
}

int call_getinput(char* s, int length, int att, int del, int row, int col, long max_val, int type) {
    CURON();
    for (;;) {
        mvcur(row, col);
        const int r = getinput(s, length, att, del);
        int result;
        if (r == 1) {
            result = -1;
        } else if (del == DEL_ENDS && r == SC_DEL) {
            result = SC_DEL;
        } else if (r == SC_ENTER && s[0] == '\0') {
            result = 0;
        } else if (del == NAVIGATION_ENDS && s[0] == '\0') {
            result = r;
        } else if (accepted(s, type, max_val)) {
            result = del == NAVIGATION_ENDS ? r : 1;
        } else {
            beeptone();
            PUTSTRNG(bblank + 50 - length, row, col, att);
            continue;
        }
        CUROFF();
        return result;
    }
}

int get_command() {
    int p = 0, q = 0;
    bool insert = false;
    for (;;) {
        int r = 0, c = 0;
        getposition(&r, &c);
        // Shows a character at the cursor and moves on.
        auto show = [&](int ch) {
            printcc(ch);
            mvcur(r, ++c);
        };
        const key_code k = key_wait(false);
        switch (k.scan) {
        case SC_ESC:
            std::strcpy(xbuf, "return");
            return 0;
        case SC_ENTER:
            xbuf[p] = '\0';
            return 0;
        case SC_BACKSPACE:
            if (p > 0) {
                --p;
                if (q > 0) --q;
                mvcur(r, c - 1);
                printcc(' ');
            }
            break;
        case SC_F1:
        case SC_F3:
            do {
                if (ybuf[q] == '\0' || p == CMD_MAX) break;
                show(ybuf[q]);
                xbuf[p++] = ybuf[q++];
            } while (k.scan == SC_F3);
            break;
        case SC_INS:
            insert = !insert;
            break;
        case SC_DEL:
            if (ybuf[q] != '\0') ++q;
            break;
        default:
            if (k.ch == 0x00) break;
            if (p == CMD_MAX) {
                beeptone();
                break;
            }
            show(k.ch);
            xbuf[p++] = static_cast<char>(k.ch);
            if (!insert && ybuf[q] != '\0') ++q;
            break;
        }
    }
}

int MENU_SEL(const char* const* menu, int menu_su, int s_row, int s_col, int n, int box_flag,
             int help, int att1) {
    int w = 0;
    for (int k = 0; k < menu_su; ++k) w = std::max(w, static_cast<int>(std::strlen(menu[k])));
    if (box_flag != 0) {
        del_box(s_row, s_col, s_row + menu_su + 1, s_col + w + 3, att1);
        make_box(s_row, s_col, s_row + menu_su + 1, s_col + w + 3, att1);
    }
    auto item = [&](int k, int att) { PUTSTRNG(menu[k], s_row + 1 + k, s_col + 2, att); };
    for (int k = 0; k < menu_su; ++k) item(k, k == n ? CR : att1);

    int cur = n;
    for (;;) {
        const key_code k = key_wait(true);
        if (k.ch == CH_CTRL_A) continue;
        const int before = cur;
        switch (k.scan) {
        case SC_ESC: return -1;
        case SC_ENTER: return cur;
        case SC_H:
            if (help != 0) return -10 - cur;
            break;
        case SC_HOME: cur = 0; break;
        case SC_END: cur = menu_su - 1; break;
        case SC_UP: cur = cur == 0 ? menu_su - 1 : cur - 1; break;
        case SC_DOWN: cur = cur == menu_su - 1 ? 0 : cur + 1; break;
        default: break;
        }
        item(before, att1);
        item(cur, CR);
    }
}

void make_box(int r1, int c1, int r2, int c2, int att) {
    for (int c = c1; c < c2; ++c) {
        print_att(r1, c, C4, att);
        print_att(r2, c, C4, att);
    }
    for (int r = r1; r < r2; ++r) {
        print_att(r, c1, B3, att);
        print_att(r, c2, B3, att);
    }
    print_att(r1, c1, DA, att);
    print_att(r1, c2, BF, att);
    print_att(r2, c1, C0, att);
    print_att(r2, c2, D9, att);
}

int hexa(const char* s) {
    while (*s != '\0' && is_blank(*s)) ++s;
    if (*s == '\0') return 0;
    for (; *s != '\0' && !is_blank(*s); ++s)
        if (!hex_digit(*s)) return 0;
    return 1;
}

int decimal(int c) { return c >= '0' && c <= '9' ? 1 : 0; }

int DECIMAL_DATA(const char* s) {
    if (*s == '\0') return 0;
    for (; *s != '\0'; ++s)
        if (!decimal(*s)) return 0;
    return 1;
}

int blank_line(const char* p) {
    for (; *p != '\0'; ++p)
        if (!is_blank(*p)) return 0;
    return 1;
}

int arrow_key(int key) {
    switch (key) {
    case SC_TAB:
    case SC_HOME:
    case SC_UP:
    case SC_PGUP:
    case SC_LEFT:
    case SC_RIGHT:
    case SC_END:
    case SC_DOWN:
    case SC_PGDN:
    case SC_DEL: return 1;
    default: return 0;
    }
}

int findword(const char* s, const char* t) {
    for (int i = 0; s[i] != '\0'; ++i) {
        int j = 0;
        while (t[j] != '\0' && s[i + j] == t[j]) ++j;
        if (t[j] == '\0') return i;
    }
    return -1;
}

void mvback(int att) {
    int r = 0, c = 0;
    getposition(&r, &c);
    if (r == 0 && c == 0) return;
    if (c == 0) {
        --r;
        c = 79;
    } else {
        --c;
    }
    mvcur(r, c);
    print_att(r, c, ' ', att);
}

void getposition(int* r, int* c) {
    pc::REGS in{};
    in.h.bh = 0;
    const pc::REGS out = bios(0x10, 0x03, in);
    *r = out.h.dh;
    *c = out.h.dl;
}

void printchar(int row, int column, int c) { print_att(row, column, c, CN); }

void printcc(int c) {
    pc::REGS in{};
    in.h.al = static_cast<uint8_t>(c);
    in.h.bh = 0;
    in.x.cx = 1;
    bios(0x10, 0x0A, in);
}

void ch_att(int row, int col, int len, int att) {
    for (int k = 0; k < len; ++k) cell(row, col + k)[1] = static_cast<unsigned char>(att);
}

int getch_ram(int row, int column) { return cell(row, column)[0]; }

void beeptone() {
    pc::REGS in{};
    in.h.al = 0x07;
    in.h.bh = 0;
    bios(0x10, 0x0E, in);
}

int set_font() {
    cls();
    switch (yes_no_func("Is your pc korean DOS or not", 11, 20, CN, CH9)) {
    case SC_Y: korean_font(); return 1;
    case SC_N: english_font(); return 1;
    default: return 0;
    }
}

void korean_font() {
    DA = C9 = 0x01;
    BF = BB = 0x02;
    C0 = C8 = 0x03;
    D9 = BC = 0x04;
    B3 = BA = 0x05;
    C4 = CD = 0x06;
    C5 = 0x10;
    C1 = CA = CF = 0x15;
    C2 = CB = D1 = 0x16;
    B4 = B6 = 0x17;
    C3 = C7 = 0x19;
}
