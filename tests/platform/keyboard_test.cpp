// Keys: PC scan and character codes, DOS getch, and the end of input.
#include <string>

#include <sys/resource.h>

#include "fixture.h"
#include "platform/keyboard.h"

namespace {

class keys : public machine_test {
protected:
    void SetUp() override { boot(test_settings(pc::machine::clock_mode::skip_idle)); }
    static pc::REGS bios(uint8_t ah) {
        pc::REGS r{};
        r.h.ah = ah;
        pc::int86(0x16, &r, &r);
        return r;
    }
    static uint8_t dos_key_status() {
        pc::REGS r{};
        r.h.ah = 0x0B;
        pc::int86(0x21, &r, &r);
        return r.h.al;
    }
};

TEST_F(keys, getch_gives_the_character_and_extended_keys_in_two_parts) {
    pc::machine::push_key(0x1E, 'a');
    pc::machine::push_key(0x48, 0);
    EXPECT_TRUE(pc::kbhit());
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_EQ(pc::getch(), 0);
    EXPECT_TRUE(pc::kbhit());  // the scan code still waits
    EXPECT_EQ(pc::getch(), 0x48);
    EXPECT_FALSE(pc::kbhit());
}

TEST_F(keys, bios_keyboard_and_dos_status) {
    EXPECT_EQ(dos_key_status(), 0x00);
    EXPECT_TRUE(bios(0x01).x.flags & 0x40);  // ZF: no key
    pc::machine::push_key(0x15, 'y');
    EXPECT_EQ(dos_key_status(), 0xFF);
    pc::REGS peek = bios(0x01);
    EXPECT_FALSE(peek.x.flags & 0x40);
    EXPECT_EQ(peek.x.ax, 0x1579);
    EXPECT_EQ(bios(0x00).x.ax, 0x1579);
    EXPECT_EQ(dos_key_status(), 0x00);
}

TEST_F(keys, keys_pushed_from_another_thread_wake_a_waiting_getch) {
    std::thread typist([] {
        usleep(20000);
        pc::machine::push_key(0x1C, 0x0D);
    });
    EXPECT_EQ(pc::getch(), 0x0D);
    typist.join();
}

TEST_F(keys, after_the_end_of_input_key_waits_return_esc_at_once) {
    pc::machine::push_key(0x31, 'n');
    pc::machine::end_keys();
    EXPECT_TRUE(pc::kbhit());
    EXPECT_EQ(pc::getch(), 'n');
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pc::kbhit());  // the download's ESC test sees no key
        EXPECT_EQ(pc::getch(), 27);
        EXPECT_EQ(bios(0x00).x.ax, 0x011B);
        EXPECT_EQ(dos_key_status(), 0xFF);  // so a console key wait ends too
    }
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The download's wait for an answer: a key and time poll with nothing to do, on
// the real clock and a line that stays silent.
TEST(idle, a_key_poll_with_nothing_to_do_does_not_spin) {
    pty_line pty;
    pc::machine::configure(test_settings(pc::machine::clock_mode::real, pty.device()));
    pc::outportb(0x3FC, 0x0B);
    pc::outportb(0x3F9, 0x01);
    const long began = pc::clock();
    const double cpu = cpu_seconds();
    while ((pc::clock() - began) / pc::CLK_TCK < 5.0) pc::kbhit();
    EXPECT_LT(cpu_seconds() - cpu, 0.05);
    pc::machine::power_off();
}

class stdin_keys : public keys {
protected:
    void SetUp() override {
        saved = dup(STDIN_FILENO);
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        ASSERT_EQ(write(p[1], "y\x1b", 2), 2);
        close(p[1]);
        dup2(p[0], STDIN_FILENO);
        close(p[0]);
        auto s = test_settings(pc::machine::clock_mode::skip_idle);
        s.keys_from_stdin = true;
        boot(s);
    }
    void TearDown() override {
        keys::TearDown();
        dup2(saved, STDIN_FILENO);
        close(saved);
    }
    int saved = -1;
};

TEST_F(stdin_keys, bytes_of_standard_input_are_keys_until_its_end) {
    EXPECT_EQ(bios(0x00).x.ax, 0x1579);
    EXPECT_EQ(pc::getch(), 27);
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(bios(0x00).x.ax, 0x011B);
}

}  // namespace
