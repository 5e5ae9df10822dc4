// Vectors, the interrupt flag, the 8259 and receive interrupts from a pseudo-terminal on COM1.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>

#include "fixture.h"

namespace {

using pc::inportb;
using pc::outportb;

// What the test handler saw; it runs inside the test's service calls.
std::string received;
bool send_eoi = true;
int critical_calls = 0;

void receive_handler(pc::REGS&) {
    pc::disable();  // as a DOS handler does; must not block inside the handler
    if (inportb(0x3FD) & 0x01) received += char(inportb(0x3F8));
    if (send_eoi) outportb(0x20, 0x20);
    pc::enable();
}

void set_vector(int v, uint16_t seg, uint16_t off) {
    pc::REGS r{};
    pc::SREGS s{};
    r.h.ah = 0x25;
    r.h.al = uint8_t(v);
    r.x.dx = off;
    s.ds = seg;
    pc::int86x(0x21, &r, &r, &s);
}

void get_vector(int v, uint16_t& seg, uint16_t& off) {
    pc::REGS r{};
    pc::SREGS s{};
    r.h.ah = 0x35;
    r.h.al = uint8_t(v);
    pc::int86x(0x21, &r, &r, &s);
    seg = s.es;
    off = r.x.bx;
}

class interrupts : public machine_test {
protected:
    void SetUp() override {
        received.clear();
        send_eoi = true;
        boot(test_settings(pc::machine::clock_mode::skip_idle, pty.device()));
    }
    // The UART programmed as the downloader's driver does, with IRQ 4 left masked.
    void program_uart(uint8_t mcr = 0x0B, uint8_t ier = 0x01) {
        outportb(0x3FB, 0x80);
        outportb(0x3F8, 12);
        outportb(0x3F9, 0);
        outportb(0x3FB, 0x03);
        outportb(0x3FC, mcr);
        outportb(0x3F9, ier);
    }
    void install() { set_vector(0x0C, pc::FP_SEG(receive_handler), pc::FP_OFF(receive_handler)); }
    void unmask() { outportb(0x21, inportb(0x21) & 0xEF); }
    // Waits until the UART holds a received byte.
    bool byte_waits() {
        return poll_until([] { return (inportb(0x3FD) & 0x01) != 0; });
    }
    static unsigned long delivered() { return pc::machine::interrupts_delivered(0); }
    pty_line pty;
};

TEST_F(interrupts, vectors_round_trip_and_defaults_come_back) {
    uint16_t seg0, off0, seg24, off24;
    get_vector(0x0C, seg0, off0);
    get_vector(0x24, seg24, off24);
    EXPECT_NE(seg0 << 16 | off0, seg24 << 16 | off24);  // its own default each
    install();
    uint16_t seg, off;
    get_vector(0x0C, seg, off);
    EXPECT_EQ(seg, pc::FP_SEG(receive_handler));
    EXPECT_EQ(off, pc::FP_OFF(receive_handler));
    // The vector table itself holds the words, as on a PC.
    EXPECT_EQ(pc::MK_FP(0, 0x30)[0] | pc::MK_FP(0, 0x30)[1] << 8, off);
    EXPECT_EQ(pc::MK_FP(0, 0x32)[0] | pc::MK_FP(0, 0x32)[1] << 8, seg);

    set_vector(0x0C, seg0, off0);
    get_vector(0x0C, seg, off);
    EXPECT_EQ(seg, seg0);
    EXPECT_EQ(off, off0);

    // The default handler takes the interrupt and ends it; the test handler sees nothing.
    program_uart();
    unmask();
    pty.write_text("ab");
    ASSERT_TRUE(poll_until([] { return delivered() >= 1; }));
    EXPECT_EQ(received, "");
}

TEST_F(interrupts, bytes_arrive_one_per_interrupt) {
    install();
    program_uart();
    unmask();
    pty.write_text("ABC");
    ASSERT_TRUE(poll_until([] { return received.size() == 3; }));
    EXPECT_EQ(received, "ABC");
    EXPECT_EQ(delivered(), 3u);
    EXPECT_EQ(pc::machine::interrupts_delivered(1), 0u);
}

// Bytes at 9600 bd reach the handler in batches, as from a UART's FIFO: the
// program runs a few times, not once per byte, and not once at the end either
// (the progress shown counts up while the line runs); the first byte comes
// long before the line goes quiet and the last soon after it.
TEST_F(interrupts, bytes_on_a_steady_line_arrive_in_batches_and_the_last_soon) {
    install();
    program_uart();
    unmask();
    constexpr int count = 128;
    std::atomic<int> sent{0};
    std::chrono::steady_clock::time_point last_sent;
    std::thread line([&] {
        prctl(PR_SET_TIMERSLACK, 1UL);  // no pause longer than a character from a late wake-up
        auto at = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            at += std::chrono::microseconds(1042);  // 10 bits at 9600 bd
            std::this_thread::sleep_until(at);
            pty.write_text(std::string(1, char('a' + i % 26)));
            sent = i + 1;
        }
        last_sent = std::chrono::steady_clock::now();
    });
    std::vector<int> poll_of_byte;  // the poll at which each byte had come
    int sent_before_first = 0;      // bytes on the line when the first reached the handler
    for (int polls = 0; received.size() < count && polls < 100000; ++polls) {
        pc::kbhit();
        if (poll_of_byte.empty() && !received.empty()) sent_before_first = sent;
        while (poll_of_byte.size() < received.size()) poll_of_byte.push_back(polls);
    }
    const auto done = std::chrono::steady_clock::now();
    line.join();
    ASSERT_EQ(received.size(), size_t(count));
    const size_t batches = size_t(std::unique(poll_of_byte.begin(), poll_of_byte.end()) - poll_of_byte.begin());
    EXPECT_LE(batches, size_t(count / 2));
    EXPECT_GE(batches, size_t(count / 16));
    EXPECT_LE(sent_before_first, count / 2);
    EXPECT_LT(done - last_sent, std::chrono::milliseconds(20));
}

TEST_F(interrupts, masked_irq_waits_for_unmasking) {
    install();
    program_uart();
    pty.write_text("M");
    ASSERT_TRUE(byte_waits());
    EXPECT_EQ(delivered(), 0u);
    unmask();
    EXPECT_TRUE(poll_until([] { return received == "M"; }));
}

TEST_F(interrupts, no_delivery_without_out2_or_ier) {
    install();
    unmask();
    program_uart(0x03, 0x01);
    pty.write_text("O");
    ASSERT_TRUE(byte_waits());
    EXPECT_EQ(delivered(), 0u);
    outportb(0x3FC, 0x0B);
    EXPECT_TRUE(poll_until([] { return received == "O"; }));

    outportb(0x3F9, 0x00);
    pty.write_text("I");
    ASSERT_TRUE(byte_waits());
    EXPECT_EQ(delivered(), 1u);
    outportb(0x3F9, 0x01);
    EXPECT_TRUE(poll_until([] { return received == "OI"; }));
}

TEST_F(interrupts, interrupt_flag_off_holds_delivery) {
    install();
    program_uart();
    unmask();
    pc::disable();
    pty.write_text("F");
    ASSERT_TRUE(byte_waits());
    EXPECT_EQ(delivered(), 0u);
    pc::enable();
    EXPECT_TRUE(poll_until([] { return received == "F"; }));
}

TEST_F(interrupts, next_byte_waits_for_end_of_interrupt) {
    send_eoi = false;
    install();
    program_uart();
    unmask();
    pty.write_text("XY");
    ASSERT_TRUE(poll_until([] { return received.size() == 1; }));
    ASSERT_TRUE(byte_waits());
    for (int i = 0; i < 20; ++i) pc::kbhit();
    EXPECT_EQ(received, "X");
    send_eoi = true;
    outportb(0x20, 0x20);
    EXPECT_EQ(received, "XY");
}

TEST_F(interrupts, boot_mask_masks_irq3_and_irq4) { EXPECT_EQ(inportb(0x21) & 0x18, 0x18); }

void critical_handler(pc::REGS& r) {
    ++critical_calls;
    r.h.al = 0;
}

TEST_F(interrupts, critical_error_handler_runs_for_a_failing_text_write) {
    critical_calls = 0;
    set_vector(0x24, pc::FP_SEG(critical_handler), pc::FP_OFF(critical_handler));
    FILE* f = pc::fopen("/dev/full", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("report line\n", f);
    EXPECT_EQ(std::fclose(f), EOF);  // the failure still reaches the caller
    EXPECT_EQ(critical_calls, 1);
}

}  // namespace
