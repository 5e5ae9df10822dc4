// Showing or printing a text, the record pager, the screen dump, the DOS
// shell, and small file, number and date chores.
#pragma once

#include <cstdint>
#include <cstdio>

extern FILE* pr_fp;  // "tmp.out" while the caller writes the text to show or print

// 1 print, 0 show, -1 ESC (or "tmp.out" could not be created: nothing is open).
int disp_or_print();
void scrol_or_print(int print, int fixed_line);
void SCROL_TEST(int fixed_line);
int scroll(int last_line, int fixed_line);
int tmp_read_and_disp(FILE* fp, int page, int fixed_line, int size);
void chk_cr_file();
void make_file();
void dossim();
void scroll_up(int row1, int col1, int row2, int col2, int line_su, int up_down, int att);
int mk_dir(const char* name);        // 0, or DOS's error code
int ch_dir(const char* pull_path);   // 0, or DOS's error code
void money_form(int32_t money);      // the text goes to buf
void blockcpy(char* s, const char* t, int n);
void get_date();
