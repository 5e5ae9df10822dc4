// Serial driver, port binding, the download's byte routines and the vectors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "console/sub.h"
#include "link/main.h"
#include "link/rxtx.h"
#include "link/rxtx_menus.h"
#include "link/sio.h"
#include "link/var.h"
#include "platform/pc.h"
#include "support/serial_adapter.h"
#include "support/pty_line.h"
#include "support/rig.h"

namespace {

using pc::machine::attribute;
using pc::machine::row_text;
using namespace std::chrono_literals;

// Both ports are pseudo-terminals and the clock is manual. The lines are declared before the
// machine because it takes their device names, and they outlive it since members are destroyed in
// reverse order.
class Line : public ::testing::Test {
protected:
    pty_line com1, com2;
    machine_scope machine{test_settings(pc::machine::clock_mode::manual, com1.device(), com2.device())};

    // The program's start-up with the port word `port`, then a clear screen.
    void bind(const char* port) {
        // The flag is a global that gates the byte routines, so a value left by an earlier test
        // must not carry over.
        flag_send = 0;
        start_up(port);
        cls();
    }
    // Runs before the members are destroyed, so the vectors are put back while the machine still
    // exists.
    void TearDown() override { set_vector(); }
};

// Waits until `done` holds; the machine delivers interrupts while the program
// is inside a service, so each look asks for the time.
bool delivered(const std::function<bool()>& done) {
    return eventually([&] {
        pc::clock();
        return done();
    });
}

// Neighbouring bytes differ by 7 modulo 256 and values repeat only every 256 bytes, so a lost or
// shifted byte shows. Byte 36 is 253, and byte 37 is 260 cut to 4.
bytes pattern(size_t n) {
    bytes b(n);
    for (size_t k = 0; k < n; ++k) b[k] = static_cast<uint8_t>(k * 7 + 1);
    return b;
}

TEST_F(Line, RingKeepsUnreadBytesWhenFullAndWrapsAtByte1001) {
    bind("0");
    const bytes first = pattern(RING_SIZE);
    com1.write(first);
    ASSERT_TRUE(delivered([] { return s_buffcnt == RING_SIZE; }));

    // A byte that does not fit is dropped; nothing unread is overwritten.
    const auto before = pc::machine::interrupts_delivered(0);
    com1.write({0xAA});
    // The count stays at RING_SIZE whether or not 0xAA has been handled, so the interrupt counter,
    // read before the write, is what tells that the driver has seen it.
    ASSERT_TRUE(delivered([&] { return pc::machine::interrupts_delivered(0) > before; }));
    EXPECT_EQ(s_buffcnt, RING_SIZE);
    // The write index has wrapped to 0 by now, so an overwrite would land exactly here.
    EXPECT_EQ(s_buffer[0], first[0]);

    // Frees one place and moves tail to 1; 0xBB can then be stored at index 0, which moves head to
    // 1.
    EXPECT_EQ(s_rdbuff(), first[0]);
    com1.write({0xBB});
    ASSERT_TRUE(delivered([] { return s_buffcnt == RING_SIZE; }));
    EXPECT_EQ(s_buffer[0], 0xBB);  // the 1001st byte stored lands at the first byte
    EXPECT_EQ(head, 1);

    for (size_t k = 1; k < RING_SIZE; ++k) ASSERT_EQ(s_rdbuff(), first[k]) << "byte " << k;
    EXPECT_EQ(s_rdbuff(), 0xBB);
    EXPECT_EQ(tail, 1);

    // The 0 returned here could equally be a received byte, so the unchanged count and tail are
    // what show that the ring was empty.
    EXPECT_EQ(s_rdbuff(), 0);  // empty: nothing changes
    EXPECT_EQ(s_buffcnt, 0);
    EXPECT_EQ(tail, 1);
}

TEST_F(Line, PurgeDropsTheRingAndWhatTheLineHolds) {
    bind("1");
    com2.write(pattern(10));
    ASSERT_TRUE(delivered([] { return ss_buffcnt == 10; }));
    ss_rdpurge();
    EXPECT_EQ(ss_buffcnt, 0);
    // Equal indexes alone do not mean empty, since a full ring has them too; the zero count above
    // decides.
    EXPECT_EQ(ttail, hhead);
    // 0x42 is not among the ten pattern bytes, so reading it back shows that none of them
    // survived.
    com2.write({0x42});
    ASSERT_TRUE(delivered([] { return ss_buffcnt == 1; }));
    EXPECT_EQ(ss_rdbuff(), 0x42);
}

// One port to open: its I/O base, the whole interrupt mask expected at port 0x21 afterwards, and
// its index counted from 0. 0xEF has only bit 4 clear (IRQ 4), 0xF7 only bit 3 (IRQ 3).
struct uart {
    uint16_t base;
    uint8_t unmasked;
    int com;
};

class Open : public ::testing::TestWithParam<uart> {};

TEST_P(Open, ProgramsTheUartAndUnmasksItsLineOnly) {
    const uart u = GetParam();
    pty_line com1, com2;
    serial_adapter adapter;
    auto s = test_settings(pc::machine::clock_mode::manual, com1.device(), com2.device());
    s.serial_os = &adapter;
    machine_scope machine(s);
    // Starts with every interrupt line masked, so the one bit that opening clears stands out.
    pc::outportb(0x21, 0xFF);
    pc::outportb(u.base + 3, 0x1C);  // 5 bits, 2 stop bits, even parity
    // A wrong start value shows that opening replaces the register: merging 0x0B into 0x1C would
    // give 0x1F and leave loop-back on.
    pc::outportb(u.base + 4, 0x1C);  // OUT1, OUT2, loop-back
    // The UART divides 115200 by this number, so 12 gives 9600 bd.
    speed = 12;
    if (u.com == 0)
        com1_open();
    else
        com2_open();

    EXPECT_EQ(pc::inportb(0x21), u.unmasked);
    EXPECT_EQ(pc::inportb(u.base + 3), 0x03);
    EXPECT_EQ(pc::inportb(u.base + 4), 0x0B);
    EXPECT_EQ(pc::inportb(u.base + 1), 0x01);
    // Bit 7 of the line control register turns the first two registers into the divisor's low and
    // high bytes. It is cleared again below, so that they are data and interrupt enable once more.
    pc::outportb(u.base + 3, 0x83);
    EXPECT_EQ(pc::inportb(u.base + 0), 12);
    EXPECT_EQ(pc::inportb(u.base + 1), 0);
    pc::outportb(u.base + 3, 0x03);

    const auto line = pc::machine::serial_line(u.com);
    EXPECT_EQ(line.divisor, 12u);
    EXPECT_EQ(line.baud, 9600);
    EXPECT_EQ(line.data_bits, 8);
    EXPECT_EQ(line.stop_bits, 1);
    EXPECT_EQ(line.parity, 'N');
    EXPECT_TRUE(line.dtr);
    EXPECT_TRUE(line.rts);
    EXPECT_EQ(pc::machine::serial_line(1 - u.com).divisor, 0u);

    // What the adapter was given: 9600 bd, 8 data bits, no parity, 1 stop bit,
    // no flow control, DTR and RTS raised.
    ASSERT_TRUE(adapter.current);
    const termios& t = *adapter.current;
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u);
    EXPECT_EQ(adapter.lines, TIOCM_DTR | TIOCM_RTS);
    EXPECT_EQ(pc::serial_fault(u.com), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ports, Open,
                         ::testing::Values(uart{0x3F8, 0xEF, 0}, uart{0x2F8, 0xF7, 1}));

class Binding : public ::testing::TestWithParam<int> {};

TEST_P(Binding, TheSelectedPortCarriesTheBytes) {
    const int port = GetParam();
    // Port word 0 selects COM1; any other value, here 1, 2 and -1, selects COM2.
    const int com = port == 0 ? 0 : 1;
    pty_line com1, com2;
    pty_line& bound = com == 0 ? com1 : com2;
    machine_scope machine(test_settings(pc::machine::clock_mode::manual, com1.device(), com2.device()));
    initial();
    // Saving must come before installing, or set_vector would restore the driver's own handlers.
    // The speed is likewise set before SET_PORT, which programs the divisor from it.
    save_vector();
    Instal_int_v();
    speed = 12;
    comm_port = port;
    SET_PORT();

    EXPECT_EQ(buffcnt, com == 0 ? &s_buffcnt : &ss_buffcnt);
    EXPECT_EQ(pc::machine::serial_line(com).divisor, 12u);
    EXPECT_EQ(pc::machine::serial_line(1 - com).divisor, 0u);
    EXPECT_EQ(pc::inportb(0x21) & (com == 0 ? 0x10 : 0x08), 0);

    bound.write({0x11, 0x22});
    ASSERT_TRUE(delivered([] { return *buffcnt == 2; }));
    EXPECT_EQ(rdbuff(), 0x11);
    EXPECT_EQ(rdbuff(), 0x22);

    tx_data = 0x5A;
    SEND_FUNC();
    EXPECT_EQ(bound.read(1), bytes{0x5A});
    set_vector();
}

INSTANTIATE_TEST_SUITE_P(PortWords, Binding, ::testing::Values(0, 1, 2, -1));

TEST_F(Line, SendingToADeviceThatTakesNothingGivesUp) {
    bind("0");
    // Nobody reads the other side: once its buffer is full, bytes stay in the UART.
    int slow = 0;
    for (int k = 0; k < 200000 && slow < 3; ++k) {
        // Measured in real time, because the manual clock is not advanced here and giving up must
        // not depend on its ticks.
        const auto began = std::chrono::steady_clock::now();
        tx_data = static_cast<unsigned char>(k);
        SEND_FUNC();
        const auto took = std::chrono::steady_clock::now() - began;
        if (took > 5ms) {
            ++slow;
            EXPECT_LT(took, 3s) << "byte " << k;
        }
    }
    // Three slow sendings, each under 3 s, show that the routine returns every time the device is
    // stuck, not just once.
    EXPECT_EQ(slow, 3);
}

TEST_F(Line, ByteRoutinesDoNothingWhileNotSending) {
    bind("0");
    com1.write({1, 2});
    ASSERT_TRUE(delivered([] { return s_buffcnt == 2; }));
    tx_data = 0x41;
    send_data();
    read_data();
    GET_MSG();
    EXPECT_TRUE(com1.read(1, 100ms).empty());
    EXPECT_EQ(s_buffcnt, 2);
    EXPECT_EQ(row_text(10), std::string(80, ' '));
    EXPECT_EQ(row_text(11), std::string(80, ' '));
}

TEST_F(Line, ByteRoutinesRepaintTheStatusLines) {
    bind("0");
    flag_send = 1;
    com1.write({1, 2});
    ASSERT_TRUE(delivered([] { return s_buffcnt == 2; }));

    GET_MSG();  // takes exactly one byte and drops it
    EXPECT_EQ(s_buffcnt, 1);
    EXPECT_EQ(row_text(10).substr(10, 18), "DOWNLOADING.......");
    EXPECT_EQ(row_text(11).substr(10, 23), "Press ESC key to cancel");
    EXPECT_EQ(attribute(10, 10), static_cast<uint8_t>(CK));
    // Column 32 is the last of the 23 characters that begin at column 10, so the colour is checked
    // to the end of the text.
    EXPECT_EQ(attribute(11, 32), static_cast<uint8_t>(CK));
    EXPECT_EQ(rx_att, 1);

    tx_data = 0x41;
    send_data();
    EXPECT_EQ(com1.read(1), bytes{0x41});
    EXPECT_EQ(attribute(10, 27), static_cast<uint8_t>(CN));
    EXPECT_EQ(attribute(11, 10), static_cast<uint8_t>(CN));
    EXPECT_EQ(rx_att, 0);

    EXPECT_EQ(read_data(), 2);
    EXPECT_EQ(attribute(10, 10), static_cast<uint8_t>(CK));
    flag_send = 0;
}

TEST_F(Line, ByteRoutinesWriteTheTraceFileOnlyWhileItIsOn) {
    bind("0");
    flag_send = 1;
    rxtx_fp = std::tmpfile();
    std::strcpy(tbuf, "<b>");
    auto exchange = [this] {
        for (uint8_t b : {0x02, 0x0A}) {
            tx_data = b;
            send_data();
        }
        com1.write({0x15, 0x02});
        EXPECT_TRUE(delivered([] { return s_buffcnt == 2; }));
        read_data();
        read_data();
    };
    auto trace = [this] {
        std::fflush(rxtx_fp);
        std::rewind(rxtx_fp);
        std::string text;
        for (int c; (c = std::fgetc(rxtx_fp)) != EOF;) text += static_cast<char>(c);
        // Going to the end lets the stream switch from reading back to writing, and makes later
        // output append.
        std::fseek(rxtx_fp, 0, SEEK_END);
        return text;
    };
    exchange();
    EXPECT_EQ(trace(), "");
    rxtx_open = 1;
    exchange();
    // Four bytes give four copies of tbuf, and each 0x02, sent or received, starts a new line
    // first; 0x0A and 0x15 do not.
    EXPECT_EQ(trace(), "\n<b><b><b>\n<b>");
    EXPECT_EQ(com1.read(4), (bytes{0x02, 0x0A, 0x02, 0x0A}));
    // Switched off before the file is closed, so that no byte routine writes to a closed stream.
    rxtx_open = 0;
    std::fclose(rxtx_fp);
    rxtx_fp = nullptr;
    tbuf[0] = '\0';
    flag_send = 0;
}

TEST(Vectors, InstalledAndRestored) {
    machine_scope machine(test_settings());
    // DOS function 35h returns the handler of interrupt AL in ES:BX, read here as a segment and
    // offset pair.
    auto get = [](uint8_t vector) {
        pc::REGS r{};
        pc::SREGS s{};
        r.h.ah = 0x35;
        r.h.al = vector;
        pc::int86x(0x21, &r, &r, &s);
        return std::pair<uint16_t, uint16_t>(s.es, r.x.bx);
    };
    auto of = [](pc::isr_t h) { return std::pair<uint16_t, uint16_t>(pc::FP_SEG(h), pc::FP_OFF(h)); };
    const auto former0C = get(0x0C), former0B = get(0x0B), former24 = get(0x24);

    save_vector();
    Instal_int_v();
    EXPECT_EQ(get(0x0C), of(s_intsrv));
    EXPECT_EQ(get(0x0B), of(ss_intsrv));
    EXPECT_EQ(get(0x24), of(Crit_Err));

    set_vector();
    EXPECT_EQ(get(0x0C), former0C);
    EXPECT_EQ(get(0x0B), former0B);
    EXPECT_EQ(get(0x24), former24);
}

}  // namespace
