// The BIOS tick count and the clock modes.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "fixture.h"

namespace {

using pc::machine::clock_mode;

// The count lies in memory low byte first. The top byte is widened to unsigned before the shift,
// since 0x80 or more would not fit a signed int.
uint32_t tick_memory(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

class ticks : public machine_test {};

TEST_F(ticks, manual_clock_moves_only_when_advanced) {
    boot(test_settings(clock_mode::manual));
    unsigned char* t_ptr = pc::MK_FP(0, 0x46C);
    EXPECT_EQ(pc::clock(), 0);
    pc::machine::advance_clock(364);
    EXPECT_EQ(pc::clock(), 364);
    EXPECT_EQ(tick_memory(t_ptr), 364u);
    pc::REGS r{};
    r.h.ah = 0x00;
    pc::int86(0x1A, &r, &r);
    EXPECT_EQ(uint32_t(r.x.cx) << 16 | r.x.dx, 364u);
    // 0x10000 more ticks make 65900, which the BIOS call splits into 1 in CX and 364 in DX.
    pc::machine::advance_clock(0x10000);
    pc::int86(0x1A, &r, &r);
    EXPECT_EQ(r.x.cx, 1);
    EXPECT_EQ(r.x.dx, 364);
}

TEST_F(ticks, a_kbhit_wait_wakes_when_the_clock_is_advanced) {
    boot(test_settings(clock_mode::manual));
    // The tick comes from another thread because this one is blocked in kbhit. Had the wait
    // returned too soon, the clock would still read 0.
    std::thread timer([] {
        usleep(20000);
        pc::machine::advance_clock(1);
    });
    pc::kbhit();
    pc::kbhit();  // nothing new: waits for the tick
    EXPECT_EQ(pc::clock(), 1);
    timer.join();
}

// 18.2 ticks per second of the monotonic clock: neither faster nor slower.
TEST_F(ticks, real_clock_ticks_18_2_times_a_second) {
    boot(test_settings(clock_mode::real));
    unsigned char* t_ptr = pc::MK_FP(0, 0x46C);
    const auto began = std::chrono::steady_clock::now();
    const uint32_t before = tick_memory(t_ptr);
    usleep(1100000);
    pc::kbhit();  // any service call refreshes the count
    const uint32_t after = tick_memory(t_ptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The PC timer runs at 1193180 Hz and ticks every 65536 counts, about 18.2 times a second, so
    // 1.1 s gives about 20 ticks. The margins allow for whole ticks and for the time spent between
    // the readings.
    const double expected = seconds * 1193180.0 / 65536.0;
    EXPECT_GE(double(after - before), expected - 2.0) << seconds << " s";
    EXPECT_LE(double(after - before), expected + 1.0) << seconds << " s";
    EXPECT_EQ(long(tick_memory(t_ptr)), pc::clock());
}

TEST_F(ticks, skip_idle_runs_a_time_out_without_waiting_for_it) {
    boot(test_settings(clock_mode::skip_idle));
    long start = pc::clock();
    while ((pc::clock() - start) / pc::CLK_TCK < 20.0) pc::kbhit();
    // 364 ticks are 20 seconds at 18.2 a second, while 363 give only 19.95. The exact match shows
    // that the skipping clock does not jump past the moment the loop waits for.
    EXPECT_EQ(pc::clock() - start, 364);
}

std::string received;
void receive_handler(pc::REGS&) {
    // Bit 0 of the line status says that a byte is waiting, and reading 0x3F8 takes it.
    if (pc::inportb(0x3FD) & 0x01) received += char(pc::inportb(0x3F8));
    // The end-of-interrupt goes out even when no byte was there; without it the interrupt
    // controller would hold back further interrupts of this line.
    pc::outportb(0x20, 0x20);
}

TEST_F(ticks, skip_idle_still_lets_bytes_arrive) {
    pty_line pty;
    boot(test_settings(clock_mode::skip_idle, pty.device()));
    received.clear();
    pc::REGS r{};
    pc::SREGS sr{};
    // DOS function 0x25 points vector 0x0C, which is IRQ 4, at the handler in DS:DX. This comes
    // before the interrupt is enabled, so that the first byte already finds the handler.
    r.h.ah = 0x25;
    r.h.al = 0x0C;
    r.x.dx = pc::FP_OFF(receive_handler);
    sr.ds = pc::FP_SEG(receive_handler);
    pc::int86x(0x21, &r, &r, &sr);
    // DTR, RTS and OUT2; on a PC, OUT2 lets the UART's interrupt through. Next come the receive
    // interrupt in the UART and, with bit 4 cleared, IRQ 4 in the controller's mask.
    pc::outportb(0x3FC, 0x0B);
    pc::outportb(0x3F9, 0x01);
    pc::outportb(0x21, pc::inportb(0x21) & 0xEF);

    // The bytes take at least 80 ms of real time, so a clock that ran ahead through every pause
    // could use up the 364 ticks first.
    std::thread sender([&] {
        for (int i = 0; i < 40; ++i) {
            pty.write_text(std::string(1, char('a' + i % 26)));
            usleep(2000);
        }
    });
    long start = pc::clock();
    while (received.size() < 40 && pc::clock() - start < 364) pc::kbhit();
    sender.join();
    EXPECT_EQ(received.size(), 40u);
    EXPECT_LT(pc::clock() - start, 364);  // the answer time did not run out
}

}  // namespace
