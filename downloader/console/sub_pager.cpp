#include "console/sub_pager.h"

#include <climits>
#include <cstring>

#include "console/sub.h"
#include "console/sub_dialogs.h"
#include "link/var.h"
#include "platform/pc.h"

FILE* pr_fp;

namespace {

constexpr int REC = 80;   // bytes of a pager record and of a page row
constexpr int ROWS = 25;  // rows of the page buffer
constexpr int TEXT_ROWS = 24;  // rows above the key line

const char tmp_f_name[] = "tmp.out";
const char tmp_tmp[] = "tmp.tmp";
const char cr_name[] = "cr";
const char w_b[] = "wb+";
const char r_b[] = "rb+";

const char retstr[] = "If you want to stop, then press ESC key";
const char ret1_str[] = "If you want to return PABX system, press ESC key !";
const char pager_keys[] = "Available keys : PgDn, PgUp, Home(First page), End(Last page), Esc(Quit)";

long start_offset;
char u_buf[ROWS * REC];
char (*tmp_ptr)[REC];
FILE* tmp_fp;

// "!!" and a message at row 20, what to do at row 21; waits for a key.
void report_failure(const char* message, const char* hint) {
    PUTSTRNG("!!", 20, 8, CR);
    PUTSTRNG(message, 20, 10, CN);
    PUTSTRNG(hint, 21, 10, CN);
    WAITING();
}

// Sends "tmp.out" byte for byte to printer 0 (BIOS 17h).
void print_work_file() {
    FILE* fp = pc::fopen(tmp_f_name, "rb");
    if (fp == nullptr) {
        report_failure("Cannot open tmp.out for printing.", "Press any key to continue.");
        return;
    }
    for (int c; (c = std::fgetc(fp)) != EOF;) {
        pc::REGS r{};
        r.h.ah = 0x00;
        r.h.al = static_cast<uint8_t>(c);
        r.x.dx = 0;
        pc::int86(0x17, &r, &r);
    }
    std::fclose(fp);
}

void put_blanks(int n, FILE* fp) {
    for (; n > 0; --n) std::fputc(' ', fp);
}

// The first `width` characters of a page-buffer row at (row, 0).
void draw_row(const char* rec, int row, int width, int att) {
    for (int c = 0; c < width; ++c) print_att(row, c, static_cast<unsigned char>(rec[c]), att);
}

// The directory for the shell prompt, at most 28 characters: a longer one
// shows its last 25 after "...".
void shell_prompt() {
    constexpr size_t PROMPT_DIR = 28;
    char dir[PATH_MAX];
    if (pc::getcwd(dir, sizeof dir) == nullptr) std::strcpy(dir, "?");
    const size_t n = std::strlen(dir);
    if (n > PROMPT_DIR)
        pc::printf("...%s>", dir + n - (PROMPT_DIR - 3));
    else
        pc::printf("%s>", dir);
}

}  // namespace

int disp_or_print() {
    cls();
    PUTSTRNG("Display,Print (d/p) :", 12, 29, CN);
    PUTSTRNG(esc, 14, 38, CR);
    make_box(11, 27, 13, 54, CN);
    CURON();
    int print;
    for (;;) {
        mvcur(12, 51);
        printchar(12, 51, ' ');
        const int k = WAITING();
        if (k == SC_P || k == SC_D) {
            print = k == SC_P ? 1 : 0;
            break;
        }
        if (k == SC_ESC) {
            CUROFF();
            return -1;
        }
        beeptone();
    }
    CUROFF();
    if ((pr_fp = pc::fopen(tmp_f_name, "w")) == nullptr) {
        report_failure("Cannot create the work file tmp.out.",
                       "Check that the current directory is writable; press any key.");
        return -1;
    }
    return print;
}

void scrol_or_print(int print, int fixed_line) {
    if (pr_fp != nullptr) std::fclose(pr_fp);
    pr_fp = nullptr;
    if (print != 0) {
        chk_cr_file();
        print_work_file();
        CUROFF();
    } else {
        cls();
        SCROL_TEST(fixed_line);
    }
}

void chk_cr_file() {
    if (FILE* fp = pc::fopen(cr_name, "r")) {
        std::fclose(fp);
        return;
    }
    if (FILE* fp = pc::fopen(cr_name, "w")) {
        std::fputs("\n\n\n", fp);
        std::fclose(fp);
    }
}

void SCROL_TEST(int fixed_line) {
    FILE* in = pc::fopen(tmp_f_name, "r");
    if (in == nullptr) return;
    if ((tmp_fp = pc::fopen(tmp_tmp, w_b)) == nullptr) {
        std::fclose(in);
        return;
    }
    int column = 0, lines = 0;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c == '\n') {
            put_blanks(REC - column, tmp_fp);
            column = 0;
            ++lines;
        } else if (column < REC) {
            std::fputc(c, tmp_fp);
            ++column;
        } else {
            while ((c = std::fgetc(in)) != EOF && c != '\n') {
            }
            column = 0;
            ++lines;
        }
    }
    // A last line without its line break is a line too.
    if (column > 0) {
        put_blanks(REC - column, tmp_fp);
        ++lines;
    }
    for (int k = lines; k < ROWS; ++k) put_blanks(REC, tmp_fp);
    std::fclose(in);
    std::fclose(tmp_fp);
    tmp_fp = nullptr;
    scroll(lines, fixed_line);
}

int scroll(int last_line, int fixed_line) {
    tmp_ptr = reinterpret_cast<char (*)[REC]>(u_buf);
    FILE* fp = pc::fopen(tmp_tmp, r_b);
    if (fp == nullptr) return 0;

    cls();
    del_box(24, 0, 24, 79, CR);
    PUTSTRNG(pager_keys, 24, 4, CR);

    const int body_rows = TEXT_ROWS - fixed_line;
    start_offset = static_cast<long>(fixed_line) * REC;
    if (fixed_line > 0) {
        std::memset(u_buf, ' ', sizeof u_buf);
        std::fseek(fp, 0, SEEK_SET);
        // A shorter file leaves the rest blank.
        [[maybe_unused]] const size_t rows = std::fread(u_buf, REC, static_cast<size_t>(fixed_line), fp);
        for (int i = 0; i < fixed_line; ++i) draw_row(tmp_ptr[i], i, REC, CR);
    }
    const int size = body_rows * REC;
    bool more = tmp_read_and_disp(fp, 0, fixed_line, size) != 0;

    std::fseek(fp, 0, SEEK_END);
    const long body_bytes = std::ftell(fp) - start_offset;
    const int last_page = body_bytes > 0 ? static_cast<int>(body_bytes / size) : 0;

    int page = 0;
    for (;;) {
        const key_code k = key_wait(true);
        if (k.scan == SC_ESC) {
            std::fclose(fp);
            return 0;
        }
        if (last_line < ROWS || k.ch == CH_CTRL_A) continue;
        switch (k.scan) {
        case SC_HOME: page = 0; break;
        case SC_PGUP:
            if (page == 0) {
                beeptone();
                continue;
            }
            --page;
            break;
        case SC_END: page = last_page; break;
        case SC_PGDN:
            if (!more) {
                beeptone();
                continue;
            }
            ++page;
            break;
        default: continue;
        }
        more = tmp_read_and_disp(fp, page, fixed_line, size) != 0;
    }
}

int tmp_read_and_disp(FILE* fp, int page, int fixed_line, int size) {
    for (int r = 0; r < ROWS; ++r) u_buf[r * REC] = '\0';
    std::fseek(fp, start_offset + static_cast<long>(page) * size, SEEK_SET);
    const size_t got = std::fread(u_buf, 1, static_cast<size_t>(size), fp);
    // A record cut short by the end of the file is not shown.
    if (got % REC != 0) u_buf[got - got % REC] = '\0';
    del_box(fixed_line, 0, TEXT_ROWS - 1, 79, CN);
    for (int r = fixed_line, j = 0; r < TEXT_ROWS; ++r, ++j) {
        if (tmp_ptr[j][0] == '\0') break;
        draw_row(tmp_ptr[j], r, REC - 1, CN);
    }
    return got == static_cast<size_t>(size) ? 1 : 0;
}

void make_file() {
    if (scr_open == 0 || scr_fp == nullptr) return;
    auto rule = [](signed char left, signed char right) {
        std::fputc(static_cast<unsigned char>(left), scr_fp);
        for (int k = 0; k < 80; ++k) std::fputc(static_cast<unsigned char>(C4), scr_fp);
        std::fputc(static_cast<unsigned char>(right), scr_fp);
        std::fputc('\n', scr_fp);
    };
    rule(DA, BF);
    for (int r = 0; r < 25; ++r) {
        std::fputc(static_cast<unsigned char>(B3), scr_fp);
        for (int c = 0; c < 80; ++c) {
            const int ch = getch_ram(r, c);
            std::fputc(ch == 0x00 || ch == 0x1A ? ' ' : ch, scr_fp);
        }
        std::fputc(static_cast<unsigned char>(B3), scr_fp);
        std::fputc('\n', scr_fp);
    }
    rule(C0, D9);
    std::fputs("\f\n", scr_fp);
}

void dossim() {
    del_box(0, 0, 24, 79, 0x07);
    mvcur(1, 0);
    PUTSTRNG(ret1_str, 0, 31, CR);
    for (;;) {
        shell_prompt();
        get_command();
        pc::printf("\n");

        size_t n = std::strlen(xbuf);
        while (n > 0 && static_cast<unsigned char>(xbuf[n - 1]) <= ' ') xbuf[--n] = '\0';
        const char* command = xbuf;
        while (*command != '\0' && static_cast<unsigned char>(*command) <= ' ') ++command;
        char lower[sizeof xbuf];
        size_t k = 0;
        for (; command[k] != '\0'; ++k)
            lower[k] = command[k] >= 'A' && command[k] <= 'Z' ? command[k] - 'A' + 'a' : command[k];
        lower[k] = '\0';

        if (findword(lower, "return") >= 0) {
            cls();
            return;
        }
        if (std::strcmp(lower, "date") != 0) {
            PUTSTRNG(bblank + 46, 24, 76, 0x07);
            pc::system(xbuf);
            PUTSTRNG(retstr, 0, 31, CR);
        }
        std::strcpy(ybuf, xbuf);
    }
}

void scroll_up(int row1, int col1, int row2, int col2, int line_su, int up_down, int att) {
    pc::REGS r{};
    r.h.ah = static_cast<uint8_t>(up_down);
    r.h.al = static_cast<uint8_t>(line_su);
    r.h.bh = static_cast<uint8_t>(att);
    r.h.ch = static_cast<uint8_t>(row1);
    r.h.cl = static_cast<uint8_t>(col1);
    r.h.dh = static_cast<uint8_t>(row2);
    r.h.dl = static_cast<uint8_t>(col2);
    pc::int86(0x10, &r, &r);
}

namespace {

// A DOS call on a path in DS:DX: 0, or DOS's error code.
int dos_path_call(uint8_t function, const char* path) {
    pc::REGS r{};
    pc::SREGS s{};
    r.h.ah = function;
    s.ds = pc::FP_SEG(path);
    r.x.dx = pc::FP_OFF(path);
    pc::int86x(0x21, &r, &r, &s);
    return r.x.cflag != 0 ? r.x.ax : 0;
}

}  // namespace

int mk_dir(const char* name) { return dos_path_call(0x39, name); }

int ch_dir(const char* pull_path) { return dos_path_call(0x3B, pull_path); }

void money_form(int32_t money) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(money));
    const char* d = digits;
    char* out = buf;
    if (*d == '-') *out++ = *d++;
    const int n = static_cast<int>(std::strlen(d));
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) *out++ = ',';
        *out++ = d[i];
    }
    *out = '\0';
}

void blockcpy(char* s, const char* t, int n) {
    std::memcpy(s, t, static_cast<size_t>(n));
    s[n] = '\0';
}

void get_date() {
    pc::REGS r{};
    r.h.ah = 0x2A;
    pc::int86(0x21, &r, &r);
    yyear = r.x.cx;
    mmonth = r.h.dh;
    dday = r.h.dl;
    wweek = r.h.al;
}
