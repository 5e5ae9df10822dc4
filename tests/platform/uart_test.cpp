// The 8250 register file in front of an in-memory line.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/com_port.h"
#include "platform/pic.h"
#include "platform/uart.h"

namespace {

using pc::hw::uart8250;

// Drives the UART, the interrupt controller and the COM port through their registers, with a
// serial device held in memory. Bytes put in `incoming` reach the UART when pull() or take_input()
// fetches them; bytes it transmits gather in `sent`, and the line settings it programs land in
// `applied`. The UART or port owns the device, while the test keeps a plain pointer to play the
// far end, valid only as long as that owner holds it. The COM port tests pass in their own points
// in time, so nothing really waits.
struct memory_line : pc::hw::serial_device {
    std::deque<uint8_t> incoming;
    std::string sent;
    bool accepting = true;
    int discards = 0;
    pc::machine::line_settings applied{};

    int descriptor() const override { return -1; }
    bool send(uint8_t b) override {
        // A refused byte is not recorded; it stays with the UART, which has to offer it again.
        if (!accepting) return false;
        sent += char(b);
        return true;
    }
    void apply(unsigned divisor, uint8_t lcr) override {
        // decode_line knows only the divisor and the line control byte, and its result replaces
        // the whole struct. DTR and RTS come from modem control, so they are carried over.
        bool dtr = applied.dtr, rts = applied.rts;
        applied = pc::hw::decode_line(divisor, lcr);
        applied.dtr = dtr;
        applied.rts = rts;
    }
    void set_modem_lines(bool dtr, bool rts) override {
        applied.dtr = dtr;
        applied.rts = rts;
    }
    // Carrier detect (0x80), data set ready (0x20) and clear to send (0x10) are on; ring (0x40) is
    // off.
    uint8_t modem_status() override { return 0xB0; }
    // Hands over the oldest bytes first, at most `room` of them, and keeps the rest. Returns 0
    // when nothing waits.
    int receive(uint8_t* into, int room) override {
        int n = 0;
        while (n < room && !incoming.empty()) {
            into[n++] = incoming.front();
            incoming.pop_front();
        }
        return n;
    }
    void discard_input() override {
        ++discards;
        incoming.clear();
    }
    pc::machine::line_settings line() const override { return applied; }
};

class uart_test : public ::testing::Test {
protected:
    void SetUp() override {
        auto l = std::make_unique<memory_line>();
        // The pointer has to be taken before the move, which leaves `l` empty.
        line = l.get();
        u.attach(std::move(l));
    }
    // Putting bytes in the queue is not enough: the UART sees them only once it pulls.
    void arrive(const std::string& bytes) {
        line->incoming.insert(line->incoming.end(), bytes.begin(), bytes.end());
        u.pull();
    }
    void enable_receive_interrupt() {
        // 0x0B is DTR (1), RTS (2) and OUT2 (8). Besides the enable bit in IER, OUT2 must be on
        // for a request to get through.
        u.write(uart8250::MCR, 0x0B);
        u.write(uart8250::IER, 0x01);
    }
    uart8250 u;
    memory_line* line = nullptr;
};

TEST_F(uart_test, divisor_latch_and_line_control_reach_the_line) {
    // While bit 0x80 (DLAB) is set, the first two registers hold the low and high byte of the
    // divisor. 12 gives 115200 / 12 = 9600 baud.
    u.write(uart8250::LCR, 0x80);
    u.write(uart8250::RBR_THR, 12);
    u.write(uart8250::IER, 0);
    EXPECT_EQ(u.read(uart8250::RBR_THR), 12);  // DLL while DLAB is set
    u.write(uart8250::LCR, 0x03);
    EXPECT_EQ(line->applied.divisor, 12u);
    EXPECT_EQ(line->applied.baud, 9600);
    EXPECT_EQ(line->applied.data_bits, 8);
    EXPECT_EQ(line->applied.parity, 'N');
    EXPECT_EQ(line->applied.stop_bits, 1);
    EXPECT_EQ(u.read(uart8250::IER), 0);  // IER again, not DLM

    // Bits 0 and 1 add to five data bits, 0x04 asks for more stop bits, 0x08 turns parity on, 0x10
    // makes it even and 0x20 makes it fixed. So 0x1A is 5 + 2 = 7 bits with even parity, and 0x2B
    // is 8 bits with mark parity.
    struct {
        uint8_t lcr;
        int bits, stops;
        char parity;
    } cases[] = {{0x00, 5, 1, 'N'}, {0x1A, 7, 1, 'E'}, {0x0F, 8, 2, 'O'}, {0x2B, 8, 1, 'M'}, {0x3B, 8, 1, 'S'}};
    for (auto c : cases) {
        u.write(uart8250::LCR, c.lcr);
        EXPECT_EQ(line->applied.data_bits, c.bits) << int(c.lcr);
        EXPECT_EQ(line->applied.stop_bits, c.stops) << int(c.lcr);
        EXPECT_EQ(line->applied.parity, c.parity) << int(c.lcr);
    }
    u.write(uart8250::LCR, 0x80);
    u.write(uart8250::IER, 0x01);  // DLM
    u.write(uart8250::RBR_THR, 0x80);
    // High byte 1 and low byte 0x80 make 384, and 115200 / 384 = 300. The line has the new divisor
    // while DLAB is still set.
    EXPECT_EQ(line->applied.divisor, 0x180u);
    EXPECT_EQ(line->applied.baud, 300);
}

TEST_F(uart_test, modem_control_sets_dtr_and_rts) {
    u.write(uart8250::MCR, 0x0B);
    EXPECT_TRUE(line->applied.dtr);
    EXPECT_TRUE(line->applied.rts);
    u.write(uart8250::MCR, 0x08);
    EXPECT_FALSE(line->applied.dtr);
    EXPECT_FALSE(line->applied.rts);
    EXPECT_EQ(u.read(uart8250::MCR), 0x08);
    EXPECT_EQ(u.read(uart8250::MSR), 0xB0);
}

TEST_F(uart_test, received_bytes_show_in_lsr_iir_and_rbr) {
    // Holding register (0x20) and shift register (0x40) are both empty, and no byte has been
    // received.
    EXPECT_EQ(u.read(uart8250::LSR), 0x60);
    arrive("AB");
    EXPECT_EQ(u.read(uart8250::LSR) & 0x01, 0x01);
    EXPECT_EQ(u.read(uart8250::IIR_FCR), 0x01);  // the interrupt is not enabled
    u.write(uart8250::IER, 0x01);
    // Bit 0 of IIR is set when nothing is pending, and 0x04 stands for received data. Bytes that
    // came before the enable count as well.
    EXPECT_EQ(u.read(uart8250::IIR_FCR), 0x04);
    EXPECT_EQ(u.read(uart8250::RBR_THR), 'A');
    EXPECT_EQ(u.read(uart8250::RBR_THR), 'B');
    EXPECT_EQ(u.read(uart8250::LSR) & 0x01, 0);
    EXPECT_EQ(u.read(uart8250::RBR_THR), 'B');  // RBR keeps the last byte
    u.write(uart8250::SCR, 0x5A);
    EXPECT_EQ(u.read(uart8250::SCR), 0x5A);
}

TEST_F(uart_test, transmitter_stays_busy_until_the_line_takes_the_byte) {
    line->accepting = false;
    u.write(uart8250::RBR_THR, 'x');
    EXPECT_EQ(u.read(uart8250::LSR) & 0x60, 0);
    // Read twice, since looking at the status must not make the transmitter look free.
    EXPECT_EQ(u.read(uart8250::LSR) & 0x60, 0);
    line->accepting = true;
    // No register is written in between: the waiting byte goes out by the time this read returns,
    // and only once.
    EXPECT_EQ(u.read(uart8250::LSR) & 0x60, 0x60);
    EXPECT_EQ(line->sent, "x");
}

TEST_F(uart_test, interrupt_needs_ier_and_out2_and_rises_again_per_byte) {
    arrive("AB");
    EXPECT_FALSE(u.requesting());
    u.write(uart8250::IER, 0x01);
    EXPECT_FALSE(u.requesting());  // OUT2 keeps the line off the 8259
    u.write(uart8250::MCR, 0x0B);
    EXPECT_TRUE(u.requesting());
    // Uses up the request but not the byte, which stays until RBR is read.
    u.acknowledge();
    EXPECT_FALSE(u.requesting());
    u.read(uart8250::RBR_THR);  // another byte waits: a new edge
    EXPECT_TRUE(u.requesting());
    u.acknowledge();
    u.read(uart8250::RBR_THR);
    EXPECT_FALSE(u.requesting());
    arrive("C");
    EXPECT_TRUE(u.requesting());
}

TEST_F(uart_test, a_handler_that_leaves_the_byte_gets_no_second_interrupt) {
    enable_receive_interrupt();
    arrive("A");
    u.acknowledge();
    // The byte is still in RBR, and reading the line status does not raise a new request for it.
    u.read(uart8250::LSR);
    EXPECT_FALSE(u.requesting());
}

TEST_F(uart_test, fifo_control_clear_drops_received_bytes) {
    arrive("XYZ");
    // XYZ are already in the UART while Q still waits at the device; the clear has to drop both.
    line->incoming.assign({'Q'});
    u.write(uart8250::IIR_FCR, 0x02);
    EXPECT_EQ(u.read(uart8250::LSR) & 0x01, 0);
    EXPECT_EQ(line->discards, 1);
    EXPECT_TRUE(line->incoming.empty());
    arrive("N");
    EXPECT_EQ(u.read(uart8250::RBR_THR), 'N');
}

TEST(uart_absent, reads_ff_and_ignores_writes) {
    uart8250 u;
    u.write(uart8250::SCR, 0x12);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(u.read(r), 0xFF);
}

TEST(pic, priority_mask_and_end_of_interrupt) {
    pc::hw::pic8259 p;
    // 0xB8 masks IRQ 3, 4, 5 and 7. The argument of next() holds one bit per request, so 0x18 is
    // IRQ 3 and 4; the mask 0xA0 lets both through.
    EXPECT_EQ(p.mask(), 0xB8);
    EXPECT_EQ(p.next(0x18), -1);  // IRQ 3 and 4 masked at boot
    p.set_mask(0xA0);
    EXPECT_EQ(p.next(0x18), 3);
    p.begin(4);
    EXPECT_EQ(p.next(0x18), 3);  // IRQ 3 outranks IRQ 4 in service
    p.begin(3);
    EXPECT_EQ(p.next(0x18), -1);
    p.end_of_interrupt();  // IRQ 3 ends first
    // Of the two in service (0x18) the one with the higher priority ends, which leaves IRQ 4
    // (0x10). While that lasts, a further IRQ 4 is held back.
    EXPECT_EQ(p.in_service(), 0x10);
    EXPECT_EQ(p.next(0x10), -1);
    p.end_of_interrupt();
    EXPECT_EQ(p.next(0x10), 4);
}

// Received bytes wait at the device until the line has been quiet for 9/8 of a
// character time, or at most eight characters' time since the first.
TEST(com_port, gathered_bytes_go_after_a_quiet_character_or_eight_characters) {
    pc::hw::com_port port(0x3F8, 4);
    auto l = std::make_unique<memory_line>();
    memory_line* line = l.get();
    port.attach(std::move(l), "");
    port.write(0x3FB, uart8250::LCR_DLAB);
    port.write(0x3F8, 12);  // 9600 bd
    port.write(0x3FB, 0x03);
    const std::chrono::nanoseconds character(1'041'666);  // 10 bits at 9600 bd
    const pc::hw::com_port::time_point t0{std::chrono::seconds(1)};

    EXPECT_FALSE(port.release_time());
    port.arrived(t0);
    EXPECT_EQ(port.release_time(), t0 + character + character / 8);
    port.arrived(t0 + 3 * character);
    // The last byte came at 3 characters, and 9/8 of a character later is 4 1/8. That is still
    // under the limit of eight.
    EXPECT_EQ(port.release_time(), t0 + 4 * character + character / 8);
    // A steady line goes in batches of eight.
    for (int i = 4; i < 12; ++i) port.arrived(t0 + i * character);
    // The last arrival is at 11, so the quiet rule alone would give 12 1/8. The limit counts from
    // the first byte at t0 and wins.
    EXPECT_EQ(port.release_time(), t0 + 8 * character);

    line->incoming.assign(3, 'x');
    EXPECT_EQ(port.take_input(t0 + 8 * character), 3u);
    // Taking the input ends the gathering, so there is no release time until more arrives.
    EXPECT_FALSE(port.release_time());
    EXPECT_EQ(port.read(0x3FD) & uart8250::LSR_DR, uart8250::LSR_DR);
}

// Bytes that a full UART cannot take wait at the device and gather again.
TEST(com_port, a_full_uart_leaves_the_rest_gathering) {
    pc::hw::com_port port(0x2F8, 3);
    auto l = std::make_unique<memory_line>();
    memory_line* line = l.get();
    port.attach(std::move(l), "");
    line->incoming.assign(5000, 'y');
    const pc::hw::com_port::time_point t{std::chrono::seconds(2)};
    const size_t taken = port.take_input(t);
    // The test does not fix the UART's capacity, only that no byte is lost between it and the
    // device.
    EXPECT_LT(taken, 5000u);
    EXPECT_EQ(line->incoming.size(), 5000u - taken);
    ASSERT_TRUE(port.release_time());
    EXPECT_GT(*port.release_time(), t);
}

TEST(com_port, a_device_that_cannot_be_opened_leaves_the_port_absent_with_the_reason) {
    pc::hw::com_port port(0x3F8, 4);
    EXPECT_FALSE(port.attached());
    port.attach(nullptr, "/dev/ttyS0: open failed: no such device");
    // attached() is true even without a device, so it does not tell whether the port works;
    // fault() gives the reason, and the registers read 0xFF.
    EXPECT_TRUE(port.attached());
    EXPECT_STREQ(port.fault(), "/dev/ttyS0: open failed: no such device");
    EXPECT_EQ(port.read(0x3FD), 0xFF);
    // The port answers for eight addresses from its base, here 0x3F8 to 0x3FF.
    EXPECT_FALSE(port.holds(0x2F8));
    EXPECT_TRUE(port.holds(0x3FF));
}

}  // namespace
