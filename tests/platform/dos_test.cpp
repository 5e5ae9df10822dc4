// DOS services: text streams, printer, date, directories, the command interpreter.
#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class dos : public machine_test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qv-dos-XXXXXX";
        dir = mkdtemp(tmpl);
        auto s = test_settings(pc::machine::clock_mode::manual);
        s.lpt1 = dir + "/lpt1";
        boot(s);
    }
    void TearDown() override {
        machine_test::TearDown();
        std::string cmd = "rm -rf " + dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static pc::REGS dos_call(uint8_t ah, const char* path = nullptr) {
        pc::REGS r{};
        pc::SREGS s{};
        r.h.ah = ah;
        if (path) {
            s.ds = pc::FP_SEG(path);
            r.x.dx = pc::FP_OFF(path);
        }
        pc::int86x(0x21, &r, &r, &s);
        return r;
    }
    std::string dir;
};

TEST_F(dos, text_streams_write_cr_lf_and_read_it_back_as_lf) {
    std::string name = dir + "/report.txt";
    FILE* f = pc::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "\n   MMC%02d:%s", 0, "STATION");
    std::fputc('\n', f);
    std::fputs("lone\rcr", f);
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(slurp(name), "\r\n   MMC00:STATION\r\nlone\rcr");

    f = pc::fopen(name.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string back;
    for (int c; (c = std::fgetc(f)) != EOF;) back += char(c);
    std::fclose(f);
    EXPECT_EQ(back, "\n   MMC00:STATION\nlone\rcr");
}

TEST_F(dos, text_read_joins_cr_lf_across_buffer_ends) {
    std::string name = dir + "/long.txt";
    std::string dos_text, unix_text;
    for (int i = 0; i < 3000; ++i) {
        dos_text += "ab\r\n";
        unix_text += "ab\n";
    }
    std::ofstream(name, std::ios::binary) << dos_text;
    FILE* f = pc::fopen(name.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string back;
    char buf[7];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) back.append(buf, n);
    std::fclose(f);
    EXPECT_EQ(back, unix_text);
}

TEST_F(dos, binary_streams_are_untranslated) {
    std::string name = dir + "/tmp.hex";
    FILE* f = pc::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\n\r\n", f);
    std::fclose(f);
    EXPECT_EQ(slurp(name), "\n\r\n");
}

TEST_F(dos, printer_zero_appends_to_its_file) {
    std::ofstream(dir + "/lpt1") << "old|";
    for (char c : std::string("Hi\f")) {
        pc::REGS r{};
        r.h.ah = 0x00;
        r.h.al = uint8_t(c);
        r.x.dx = 0;
        pc::int86(0x17, &r, &r);
        EXPECT_EQ(r.h.ah, 0x90);
    }
    EXPECT_EQ(slurp(dir + "/lpt1"), "old|Hi\f");
}

TEST_F(dos, date_is_today) {
    std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    pc::REGS r = dos_call(0x2A);
    EXPECT_EQ(r.x.cx, now.tm_year + 1900);
    EXPECT_EQ(r.h.dh, now.tm_mon + 1);
    EXPECT_EQ(r.h.dl, now.tm_mday);
    EXPECT_EQ(r.h.al, now.tm_wday);
}

TEST_F(dos, make_and_change_directory_with_dos_error_codes) {
    std::string sub = dir + "/SUB";
    pc::REGS r = dos_call(0x39, sub.c_str());
    EXPECT_EQ(r.x.cflag, 0);
    struct stat st{};
    EXPECT_EQ(stat(sub.c_str(), &st), 0);

    r = dos_call(0x39, sub.c_str());
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 5);  // access denied: it exists
    std::string deep = dir + "/none/SUB";
    r = dos_call(0x39, deep.c_str());
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 3);  // path not found

    char old[PATH_MAX];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    r = dos_call(0x3B, sub.c_str());
    EXPECT_EQ(r.x.cflag, 0);
    char now[PATH_MAX];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    EXPECT_EQ(std::string(now), sub);
    ASSERT_EQ(chdir(old), 0);
    r = dos_call(0x3B, deep.c_str());
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 3);
}

TEST_F(dos, data_addresses_inside_memory_are_real_ones) {
    EXPECT_EQ(pc::FP_SEG(pc::MK_FP(0xB800, 0x0012)), 0xB801);
    EXPECT_EQ(pc::FP_OFF(pc::MK_FP(0xB800, 0x0012)), 0x0002);
    // A path placed in the machine's memory works through its own address.
    std::string sub = dir + "/MEM";
    unsigned char* place = pc::MK_FP(0x5000, 0);
    std::memcpy(place, sub.c_str(), sub.size() + 1);
    pc::REGS r{};
    pc::SREGS s{};
    r.h.ah = 0x39;
    s.ds = 0x5000;
    r.x.dx = 0;
    pc::int86x(0x21, &r, &r, &s);
    EXPECT_EQ(r.x.cflag, 0);
    struct stat st{};
    EXPECT_EQ(stat(sub.c_str(), &st), 0);
}

TEST_F(dos, system_runs_commands_through_comspec) {
    std::string script = dir + "/shell.sh", out = dir + "/args";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > " << out << "\nexit 4\n";
    chmod(script.c_str(), 0755);
    setenv("COMSPEC", script.c_str(), 1);
    EXPECT_EQ(pc::system("print tmp.out < cr"), 4);
    unsetenv("COMSPEC");
    EXPECT_EQ(slurp(out), "-c|print tmp.out < cr|");
    EXPECT_EQ(pc::system("exit 3"), 3);  // /bin/sh without COMSPEC
}

// The interpreter gets neither the program's open files nor its ignored Ctrl-C.
TEST_F(dos, system_children_start_with_default_signals_and_no_open_files) {
    auto old_int = pc::signal(SIGINT, SIG_IGN);
    auto old_quit = pc::signal(SIGQUIT, SIG_IGN);
    FILE* text = pc::fopen((dir + "/report.txt").c_str(), "w");
    FILE* binary = pc::fopen((dir + "/image.hex").c_str(), "wb");
    ASSERT_TRUE(text && binary);
    const std::string status = dir + "/status", fds = dir + "/fds";
    EXPECT_EQ(pc::system(("grep SigIgn /proc/$$/status > " + status + "; ls -l /proc/$$/fd > " + fds).c_str()), 0);
    std::fclose(text);
    std::fclose(binary);
    pc::signal(SIGINT, old_int);
    pc::signal(SIGQUIT, old_quit);

    const std::string line = slurp(status);
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    const unsigned long long ignored = std::strtoull(line.c_str() + 7, nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGINT - 1)), 0u);
    EXPECT_EQ(ignored & (1ull << (SIGQUIT - 1)), 0u);
    const std::string open_files = slurp(fds);
    EXPECT_EQ(open_files.find("report.txt"), std::string::npos) << open_files;
    EXPECT_EQ(open_files.find("image.hex"), std::string::npos) << open_files;
}

}  // namespace
