// Show-or-print, the record pager, printing, the screen dump, the DOS shell
// and the file, number and date chores.
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/sub.h"
#include "console/sub_dialogs.h"
#include "console/sub_pager.h"
#include "console_fixture.h"
#include "link/var.h"

namespace {

// A scratch directory that exists before the machine is configured.
struct work_dir {
    temp_dir dir;
};

class Pager : public work_dir, public Console {
protected:
    Pager() : Console(printing_to(dir.file("lpt1"))) {}
    static pc::machine::settings printing_to(const std::string& file) {
        pc::machine::settings s = test_settings();
        s.lpt1 = file;
        return s;
    }

    // "tmp.out" in DOS bytes: every line ended by CR LF.
    static void write_tmp_out(const std::vector<std::string>& lines) {
        std::ofstream out("tmp.out", std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
    }
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> lines;
        for (int k = 0; k < n; ++k) lines.push_back("line " + std::to_string(k));
        return lines;
    }
    static std::string padded(const std::string& s, size_t width) {
        return s + std::string(width - s.size(), ' ');
    }
    // Rows r1..r2 hold nothing but blanks.
    static bool blank_rows(int r1, int r2) {
        for (int r = r1; r <= r2; ++r)
            if (row(r) != std::string(80, ' ')) return false;
        return true;
    }
};

TEST_F(Pager, ShortTextIsPaddedToAScreenAndIgnoresPagingKeys) {
    write_tmp_out({"alpha", "beta", "gamma"});
    keys({K_PGDN, K_END, K_PGUP, K_HOME});
    const unsigned long before = bells();
    SCROL_TEST(0);
    EXPECT_EQ(bells(), before) << "no bell: the keys are ignored";

    const std::string records = read_file("tmp.tmp");
    ASSERT_EQ(records.size(), 25u * 80u);
    EXPECT_EQ(records.substr(0, 80), padded("alpha", 80));
    EXPECT_EQ(records.substr(160, 80), padded("gamma", 80));
    EXPECT_EQ(records.substr(240), std::string(22 * 80, ' '));

    EXPECT_EQ(row(0), padded("alpha", 80));
    EXPECT_EQ(row(2), padded("gamma", 80));
    EXPECT_TRUE(blank_rows(3, 23));
    EXPECT_EQ(att(3, 0), static_cast<uint8_t>(CN));
    EXPECT_EQ(row(24),
              padded("    Available keys : PgDn, PgUp, Home(First page), End(Last page), Esc(Quit)", 80));
    EXPECT_EQ(att(24, 0), static_cast<uint8_t>(CR));
    EXPECT_EQ(att(24, 79), static_cast<uint8_t>(CR));
}

struct paging_case {
    std::vector<pc_key> keys;
    int first_body_line;  // -1: a page without rows
    unsigned long bells;
};

TEST_F(Pager, PagesABodyUnderFixedHeaderRows) {
    // 60 lines, 2 of them header: 22 body rows a page, pages at body lines 0, 22, 44.
    const paging_case cases[] = {
        {{}, 0, 0},
        {{K_PGDN}, 22, 0},
        {{K_END}, 44, 0},
        {{K_PGDN, K_PGDN, K_PGDN}, 44, 1},
        {{K_PGUP}, 0, 1},
        {{K_END, K_HOME}, 0, 0},
        {{K_END, K_PGUP}, 22, 0},
        {std::vector{K_PGDN, K_CTRL_A} + typed("x"), 22, 0},
    };
    for (const paging_case& p : cases) {
        SCOPED_TRACE(p.first_body_line);
        reboot();
        write_tmp_out(numbered(60));
        keys(p.keys);
        const unsigned long before = bells();
        SCROL_TEST(2);
        EXPECT_EQ(bells() - before, p.bells);
        EXPECT_EQ(row(0), padded("line 0", 80));
        EXPECT_EQ(row(1), padded("line 1", 80));
        EXPECT_EQ(att(1, 0), static_cast<uint8_t>(CR));
        EXPECT_EQ(row(2), padded("line " + std::to_string(p.first_body_line + 2), 80));
        EXPECT_EQ(att(2, 0), static_cast<uint8_t>(CN));
        const int shown = std::min(22, 58 - p.first_body_line);
        EXPECT_EQ(row(1 + shown), padded("line " + std::to_string(p.first_body_line + 1 + shown), 80));
        EXPECT_TRUE(blank_rows(2 + shown, 23));
    }
}

TEST_F(Pager, WholePagesEndOnAnEmptyPage) {
    const paging_case cases[] = {
        {{K_PGDN}, 24, 0},
        {{K_END}, -1, 0},
        {{K_PGDN, K_PGDN}, -1, 0},
        {{K_PGDN, K_PGDN, K_PGDN}, -1, 1},
    };
    for (const paging_case& p : cases) {
        SCOPED_TRACE(p.keys.size());
        reboot();
        write_tmp_out(numbered(48));
        keys(p.keys);
        const unsigned long before = bells();
        SCROL_TEST(0);
        EXPECT_EQ(bells() - before, p.bells);
        if (p.first_body_line < 0) {
            EXPECT_TRUE(blank_rows(0, 23));
        } else {
            EXPECT_EQ(row(0), padded("line 24", 80));
            EXPECT_EQ(row(23), padded("line 47", 80));
        }
    }
}

TEST_F(Pager, LongLinesAreCutAndALastLineWithoutBreakCounts) {
    const std::string hundred = std::string(79, 'a') + "b" + std::string(20, 'c');
    {
        std::ofstream out("tmp.out", std::ios::binary);
        out << hundred << "\r\nnext\r\nlast";
    }
    keys({});
    SCROL_TEST(0);
    const std::string records = read_file("tmp.tmp");
    ASSERT_EQ(records.size(), 25u * 80u);
    EXPECT_EQ(records.substr(0, 80), std::string(79, 'a') + "b");
    EXPECT_EQ(records.substr(80, 80), padded("next", 80));
    EXPECT_EQ(records.substr(160, 80), padded("last", 80));
    EXPECT_EQ(row(0), std::string(79, 'a') + " ") << "the 80th character is not shown";
    EXPECT_EQ(row(2), padded("last", 80));
}

TEST_F(Pager, NothingIsShownWithoutItsFiles) {
    PUTSTRNG("untouched", 5, 5, CN);
    keys({});
    SCROL_TEST(0);  // no tmp.out
    EXPECT_FALSE(file_exists("tmp.tmp"));
    EXPECT_EQ(scroll(30, 0), 0);  // no tmp.tmp
    EXPECT_EQ(row(5).substr(5, 9), "untouched");
}

struct choice_case {
    std::vector<pc_key> keys;
    int result;
    unsigned long bells;
};

TEST_F(Pager, PrintChoice) {
    const choice_case cases[] = {
        {typed("p"), 1, 0}, {typed("P"), 1, 0},    {typed("d"), 0, 0},   {typed("D"), 0, 0},
        {{K_ESC}, -1, 0},   {{K_CTRL_Z}, -1, 0}, {typed("xp"), 1, 1}, {{K_ENTER, K_ESC}, -1, 1},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.result);
        reboot();
        std::remove("tmp.out");
        keys(c.keys);
        const unsigned long before = bells();
        EXPECT_EQ(disp_or_print(), c.result);
        EXPECT_EQ(bells() - before, c.bells);
        EXPECT_TRUE(cursor_hidden());
        EXPECT_EQ(row(12).substr(27, 28), "\xB3 Display,Print (d/p) :    \xB3");
        EXPECT_EQ(row(11)[27], '\xDA');
        EXPECT_EQ(row(13)[54], '\xD9');
        EXPECT_EQ(row(14).substr(38, 5), " ESC ");
        EXPECT_EQ(att(14, 38), static_cast<uint8_t>(CR));
        EXPECT_EQ(file_exists("tmp.out"), c.result >= 0);
        EXPECT_EQ(pr_fp != nullptr, c.result >= 0);
        if (pr_fp != nullptr) std::fclose(pr_fp);
        pr_fp = nullptr;
    }
}

TEST_F(Pager, PrintChoiceWithoutItsWorkFileTellsWhy) {
    std::filesystem::create_directory("tmp.out");
    keys(typed("d"));
    EXPECT_EQ(disp_or_print(), -1);
    EXPECT_EQ(pr_fp, nullptr);
    EXPECT_EQ(row(20).substr(8, 38), "!!Cannot create the work file tmp.out.");
}

TEST_F(Pager, ShowWritesThenPages) {
    keys(typed("d") + std::vector{K_PGDN});
    ASSERT_EQ(disp_or_print(), 0);
    std::fprintf(pr_fp, "TITLE\n");
    for (int k = 0; k < 30; ++k) std::fprintf(pr_fp, "row %d\n", k);
    scrol_or_print(0, 1);
    EXPECT_EQ(pr_fp, nullptr);
    EXPECT_EQ(read_file("tmp.out").substr(0, 7), "TITLE\r\n");
    EXPECT_EQ(row(0), padded("TITLE", 80));
    EXPECT_EQ(att(0, 0), static_cast<uint8_t>(CR));
    EXPECT_EQ(row(1), padded("row 23", 80));
    EXPECT_EQ(row(7), padded("row 29", 80));
    EXPECT_TRUE(blank_rows(8, 23));
}

TEST_F(Pager, PrintSendsTheWorkFileToThePrinter) {
    keys(typed("p"));
    ASSERT_EQ(disp_or_print(), 1);
    std::fputs("one\ntwo\n", pr_fp);
    scrol_or_print(1, 0);
    EXPECT_TRUE(cursor_hidden());
    EXPECT_EQ(read_file("cr"), "\r\n\r\n\r\n");
    pc::machine::power_off();
    EXPECT_EQ(read_file(dir.file("lpt1")), "one\r\ntwo\r\n");
}

TEST_F(Pager, PrintKeepsAnAnswerFileThatExists) {
    { std::ofstream("cr", std::ios::binary) << "mine"; }
    keys({});
    chk_cr_file();
    EXPECT_EQ(read_file("cr"), "mine");
}

TEST_F(Pager, PrintWithoutTheWorkFileTellsWhy) {
    keys({});
    scrol_or_print(1, 0);
    EXPECT_EQ(row(20).substr(8, 35), "!!Cannot open tmp.out for printing.");
    pc::machine::power_off();
    EXPECT_EQ(read_file(dir.file("lpt1")), "");
}

TEST_F(Pager, ScreenDumpOnlyWhileEnabledAndOpen) {
    print_att(0, 0, 0x00, CN);
    print_att(0, 1, 0x1A, CN);
    print_att(0, 2, 'k', CN);
    print_att(24, 79, 0xDB, CN);
    make_file();  // no stream: nothing happens
    scr_fp = std::fopen("dump", "wb");
    ASSERT_NE(scr_fp, nullptr);
    scr_open = 0;
    make_file();
    scr_open = 1;
    make_file();
    std::fclose(scr_fp);
    scr_fp = nullptr;
    const std::string d = read_file("dump");
    ASSERT_EQ(d.size(), 27u * 83u + 2u);
    EXPECT_EQ(d.substr(83, 83), "\xB3  k" + std::string(77, ' ') + "\xB3\n");
    EXPECT_EQ(d.substr(25 * 83, 83), "\xB3" + std::string(79, ' ') + "\xDB\xB3\n");
    EXPECT_EQ(d.substr(27 * 83), "\f\n");
}

class Shell : public Pager {
protected:
    void SetUp() override {
        Pager::SetUp();
        const std::string script = dir.file("comspec");
        {
            std::ofstream s(script);
            s << "#!/bin/sh\nprintf '%s\\n' \"$2\" >> " << dir.file("ran") << "\n";
        }
        ::chmod(script.c_str(), 0755);
        ::setenv("COMSPEC", script.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("COMSPEC"); }
    std::string ran() const { return read_file(dir.file("ran")); }
};

TEST_F(Shell, RunsCommandsUntilReturn) {
    keys(typed("  echo hi  ") + std::vector{K_ENTER, K_F3, K_ENTER} + typed("DATE") +
         std::vector{K_ENTER, K_F1, K_F1, K_ENTER} + typed("copy return.txt") + std::vector{K_ENTER} +
         typed("never") + std::vector{K_ENTER});
    dossim();
    EXPECT_EQ(ran(), "  echo hi\n  echo hi\nDA\n") << "DATE is not run but becomes the template";
    EXPECT_STREQ(ybuf, "DA");
    EXPECT_TRUE(blank_rows(0, 24)) << "the shell ends on a cleared screen";
    EXPECT_EQ(att(0, 0), static_cast<uint8_t>(CN));
}

TEST_F(Shell, LeavesOnEscOrAWordReturn) {
    const std::vector<pc_key> ways[] = {
        {K_ESC},
        {K_CTRL_Z},
        typed("RETURN") + std::vector{K_ENTER},
        typed("  Return  ") + std::vector{K_ENTER},
        typed("echo returned") + std::vector{K_ENTER},
        typed("date ") + std::vector{K_ENTER, K_ESC},
    };
    for (const std::vector<pc_key>& way : ways) {
        SCOPED_TRACE(way.size());
        reboot();
        keys(way);
        dossim();
        EXPECT_EQ(ran(), "");
        EXPECT_TRUE(blank_rows(0, 24));
    }
}

TEST_F(Shell, RunsInAnyCurrentDirectory) {
    const std::string deep(40, 'd');
    ASSERT_EQ(mk_dir(deep.c_str()), 0);
    ASSERT_EQ(ch_dir(deep.c_str()), 0);
    keys(typed(std::string(49, 'x')) + std::vector{K_ENTER});
    dossim();
    EXPECT_EQ(ran(), std::string(49, 'x') + "\n");
}

TEST_F(Pager, MoneyForm) {
    struct money_case {
        int32_t money;
        const char* text;
    };
    for (const money_case& m : {money_case{0, "0"}, {-5, "-5"}, {999, "999"}, {1234, "1,234"},
                                {-999, "-999"}, {100000, "100,000"}, {1234567, "1,234,567"},
                                {-123456, "-123,456"}, {INT32_MAX, "2,147,483,647"},
                                {INT32_MIN, "-2,147,483,648"}}) {
        std::strcpy(buf, "previous contents of the buffer");
        money_form(m.money);
        EXPECT_STREQ(buf, m.text);
    }
}

TEST_F(Pager, BlockcpyTerminatesTheCopy) {
    char s[8];
    std::memset(s, 'z', sizeof s);
    blockcpy(s, "ab\0cdef", 4);
    EXPECT_EQ(std::string(s, 6), std::string("ab\0c\0z", 6));
}

TEST_F(Pager, DirectoriesAndDate) {
    EXPECT_EQ(mk_dir("sub"), 0);
    EXPECT_TRUE(std::filesystem::is_directory("sub"));
    EXPECT_EQ(mk_dir("sub"), 5) << "access denied";
    EXPECT_EQ(mk_dir("no/such/sub"), 3) << "path not found";
    EXPECT_EQ(ch_dir("nowhere"), 3);
    EXPECT_EQ(ch_dir("sub"), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()) / "sub");

    const std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    get_date();
    EXPECT_EQ(yyear, now.tm_year + 1900);
    EXPECT_EQ(mmonth, now.tm_mon + 1);
    EXPECT_EQ(dday, now.tm_mday);
    EXPECT_EQ(wweek, now.tm_wday);
}

}  // namespace
