// COM ports on real devices: programming reaching the device, sending, open failures.
#include <string>

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>

#include "fixture.h"
#include "support/serial_adapter.h"

namespace {

using pc::inportb;
using pc::outportb;

class serial : public machine_test {
protected:
    void start(const std::string& com1, const std::string& com2 = "/dev/null-qv-com2",
               pc::machine::serial_calls* os = nullptr) {
        auto s = test_settings(pc::machine::clock_mode::skip_idle, com1, com2);
        s.serial_os = os;
        boot(s);
    }
    // Flow control on, as another program may leave an adapter.
    termios preset_flow_control() {
        termios t{};
        EXPECT_EQ(tcgetattr(pty.slave(), &t), 0);
        t.c_cflag |= CRTSCTS;
        t.c_iflag |= IXON | IXOFF | IXANY;
        EXPECT_EQ(tcsetattr(pty.slave(), TCSANOW, &t), 0);
        EXPECT_EQ(tcgetattr(pty.slave(), &t), 0);
        return t;
    }
    // The opening steps of the downloader's driver.
    static void open_com1() {
        outportb(0x21, inportb(0x21) & 0xEF);
        inportb(0x3F8);
        outportb(0x3FB, inportb(0x3FB) | 0x80);
        outportb(0x3F8, 12);
        outportb(0x3F9, 0);
        outportb(0x3FB, inportb(0x3FB) & 0x7F);
        outportb(0x3FB, inportb(0x3FB) | 0x03);
        outportb(0x3FB, inportb(0x3FB) & 0x47);
        outportb(0x3FB, inportb(0x3FB) & 0x7B);
        outportb(0x3FC, (inportb(0x3FC) & 0x03) | 0x0B);
        outportb(0x3F9, 0x01);
        inportb(0x3F8);
    }
    static bool send_byte(uint8_t b) {
        if (!poll_until([] { return (inportb(0x3FD) & 0x20) != 0; })) return false;
        outportb(0x3F8, b);
        return true;
    }
    pty_line pty{pty_line::start::cooked};  // as a serial device starts
};

TEST_F(serial, driver_programming_reaches_the_device) {
    start(pty.device());
    open_com1();
    EXPECT_EQ(pc::serial_fault(0), nullptr);
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));

    auto line = pc::machine::serial_line(0);
    EXPECT_EQ(line.divisor, 12u);
    EXPECT_EQ(line.baud, 9600);
    EXPECT_EQ(line.data_bits, 8);
    EXPECT_EQ(line.stop_bits, 1);
    EXPECT_EQ(line.parity, 'N');
    EXPECT_TRUE(line.dtr);  // asked for; the pseudo-terminal has no modem lines
    EXPECT_TRUE(line.rts);
}

TEST_F(serial, bytes_sent_through_thr_reach_the_device) {
    start(pty.device());
    open_com1();
    std::string request = "\x02\x0A\x08\x00\x00\x70\x00\x00\x00\x70\x7F\x5F";
    request.resize(12);
    for (char c : request) ASSERT_TRUE(send_byte(uint8_t(c)));
    EXPECT_EQ(pty.read_text(12), request);
}

TEST_F(serial, a_device_preset_with_flow_control_runs_without_it_and_gets_its_preset_back) {
    const termios before = preset_flow_control();
    ASSERT_TRUE(before.c_cflag & CRTSCTS);
    start(pty.device());
    open_com1();
    ASSERT_EQ(pc::serial_fault(0), nullptr);
    termios during{};
    ASSERT_EQ(tcgetattr(pty.slave(), &during), 0);
    EXPECT_FALSE(during.c_cflag & CRTSCTS);
    EXPECT_FALSE(during.c_iflag & (IXON | IXOFF | IXANY));
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO | ISIG));
    pc::machine::power_off();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_TRUE(same_termios(after, before));
}

// What an adapter is given for the UART's programming, and given back at the end.
TEST_F(serial, uart_programming_reaches_the_adapter_as_termios_and_modem_lines) {
    struct {
        unsigned divisor;
        uint8_t lcr, mcr;
        speed_t speed;
        tcflag_t size, parity, stop;
        int lines;
    } cases[] = {
        {12, 0x03, 0x0B, B9600, CS8, 0, 0, TIOCM_DTR | TIOCM_RTS},
        {12, 0x02, 0x0B, B9600, CS7, 0, 0, TIOCM_DTR | TIOCM_RTS},
        {12, 0x0B, 0x09, B9600, CS8, PARENB | PARODD, 0, TIOCM_DTR},
        {12, 0x1B, 0x0A, B9600, CS8, PARENB, 0, TIOCM_RTS},
        {6, 0x07, 0x08, B19200, CS8, 0, CSTOPB, 0},
        {96, 0x2B, 0x0B, B1200, CS8, PARENB | CMSPAR | PARODD, 0, TIOCM_DTR | TIOCM_RTS},
        {384, 0x3A, 0x03, B300, CS7, PARENB | CMSPAR, 0, TIOCM_DTR | TIOCM_RTS},
    };
    const termios preset = preset_flow_control();
    for (const auto& c : cases) {
        serial_adapter adapter;
        start(pty.device(), "/dev/null-qv-com2", &adapter);
        outportb(0x3FB, 0x80);
        outportb(0x3F8, uint8_t(c.divisor));
        outportb(0x3F9, uint8_t(c.divisor >> 8));
        outportb(0x3FB, c.lcr);
        outportb(0x3FC, c.mcr);
        const std::string label = "divisor " + std::to_string(c.divisor) + ", LCR " + std::to_string(c.lcr);
        EXPECT_EQ(pc::serial_fault(0), nullptr) << label;
        ASSERT_TRUE(adapter.current) << label;
        const termios& t = *adapter.current;
        EXPECT_EQ(cfgetospeed(&t), c.speed) << label;
        EXPECT_EQ(cfgetispeed(&t), c.speed) << label;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << label;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << label;
        EXPECT_EQ(t.c_cflag & CSTOPB, c.stop) << label;
        EXPECT_EQ(t.c_cflag & (CRTSCTS | CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD)) << label;
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u) << label;
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG)) << label;
        EXPECT_EQ(adapter.lines, c.lines) << label;
        pc::machine::power_off();
        ASSERT_FALSE(adapter.given.empty());
        EXPECT_TRUE(same_termios(adapter.given.back(), preset)) << label;
    }
}

TEST_F(serial, an_adapter_that_does_not_take_its_settings_is_reported) {
    struct {
        tcflag_t forced;
        int raise_error;
        std::string says;
    } cases[] = {
        {CS7, 0, ": tcsetattr: the device did not take 9600 bd 8N1 without flow control; it has 9600 bd 7N1"},
        {CRTSCTS, 0, ": tcsetattr: the device keeps echo or flow control on"},
        {0, EIO, ": TIOCMBIS failed: input/output error"},
    };
    for (const auto& c : cases) {
        serial_adapter adapter;
        adapter.raise_error = c.raise_error;
        start(pty.device(), "/dev/null-qv-com2", &adapter);
        adapter.forced_cflag = c.forced;
        open_com1();
        const char* fault = pc::serial_fault(0);
        ASSERT_NE(fault, nullptr) << c.says;
        EXPECT_EQ(std::string(fault).rfind(pty.device() + " (COM1)" + c.says, 0), 0u) << fault;
        pc::machine::power_off();
    }
}

TEST_F(serial, fifo_clear_discards_received_bytes) {
    start(pty.device());
    open_com1();
    pty.write_text("XYZ");
    ASSERT_TRUE(poll_until([] { return (inportb(0x3FD) & 0x01) != 0; }));
    outportb(0x3FA, 0x02);
    EXPECT_EQ(inportb(0x3FD) & 0x01, 0);
    pty.write_text("Q");
    ASSERT_TRUE(poll_until([] { return (inportb(0x3FD) & 0x01) != 0; }));
    EXPECT_EQ(inportb(0x3F8), 'Q');
    EXPECT_EQ(inportb(0x3FD) & 0x01, 0);
}

TEST_F(serial, devices_that_cannot_be_opened_are_reported_with_where_they_were_set_and_absent) {
    struct {
        std::string device, origin, says;
    } cases[] = {
        {"/dev/ttyQV-missing", "/home/u/.config/qv/ports.conf:3",
         "/dev/ttyQV-missing (COM1, from /home/u/.config/qv/ports.conf:3): open failed: no such device; look at "
         "/dev/ttyS* and /dev/ttyUSB*"},
        {"/dev/null", "variable QV_COM1", "/dev/null (COM1, from variable QV_COM1): tcgetattr failed: not a serial device"},
        {"/dev/ttyQV-missing", "default", "/dev/ttyQV-missing (COM1, the default): open failed: no such device"},
        {"", "", "no serial device set"},
    };
    for (const auto& c : cases) {
        auto s = test_settings(pc::machine::clock_mode::skip_idle, c.device);
        s.com_origin[0] = c.origin;
        boot(s);
        EXPECT_EQ(inportb(0x3FD), 0xFF) << c.device;  // no UART there
        const char* fault = pc::serial_fault(0);
        ASSERT_NE(fault, nullptr) << c.device;
        EXPECT_EQ(std::string(fault).rfind(c.says, 0), 0u) << fault;
        pc::machine::power_off();
    }
}

TEST_F(serial, a_device_in_use_is_reported_busy) {
    start(pty.device(), pty.device());
    open_com1();
    const char* fault = pc::serial_fault(1);
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(std::string(fault), pty.device() + " (COM2): flock failed: in use by another program; close it and try again");
    EXPECT_EQ(pc::serial_fault(0), nullptr);
}

TEST_F(serial, port_settings_that_cannot_be_read_keep_every_port_closed) {
    auto s = test_settings(pc::machine::clock_mode::skip_idle, pty.device());
    s.ports_error = "/etc/qv/ports.conf:2: unknown port \"COM3\"";
    boot(s);
    for (int com = 0; com < 2; ++com) {
        const char* fault = pc::serial_fault(com);
        ASSERT_NE(fault, nullptr);
        EXPECT_EQ(std::string(fault), s.ports_error);
    }
    EXPECT_EQ(inportb(0x3FD), 0xFF);
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_TRUE(t.c_lflag & ICANON);  // the device was never set up
}

TEST_F(serial, a_device_locked_by_another_program_is_reported_busy) {
    int other = open(pty.device().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    start(pty.device());
    const char* fault = pc::serial_fault(0);
    ASSERT_NE(fault, nullptr);
    EXPECT_NE(std::string(fault).find("in use by another program"), std::string::npos);
    close(other);
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A line that goes away: the driver reports it to a read as an empty read and
// a hang-up, to a write or a flush as EIO. Whichever comes first, the message
// is the same.
TEST_F(serial, a_line_that_goes_away_is_reported_as_hung_up_whichever_call_finds_it) {
    const std::string hung_up = ": the line hung up; it went away (cable or adapter pulled?)";
    struct finding {
        const char* call;
        void (*find)();
    } findings[] = {
        {"read", [] { poll_until([] { return pc::serial_fault(0) != nullptr; }); }},
        {"write", [] { outportb(0x3F8, 'x'); }},
        {"flush", [] { outportb(0x3FA, 0x02); }},
    };
    for (const finding& f : findings) {
        pty_line line{pty_line::start::cooked};
        start(line.device());
        open_com1();
        line.close();
        f.find();
        ASSERT_NE(pc::serial_fault(0), nullptr) << f.call;
        const std::string fault = pc::serial_fault(0);
        EXPECT_EQ(fault.rfind(line.device() + " (COM1", 0), 0u) << fault;
        EXPECT_EQ(fault.substr(fault.find("): ") + 1), hung_up) << f.call << ": " << fault;
        pc::machine::power_off();
    }
}

TEST_F(serial, a_device_that_goes_away_is_not_polled_again) {
    boot(test_settings(pc::machine::clock_mode::real, pty.device()));
    open_com1();
    pty.close();
    pc::kbhit();
    double before = cpu_seconds();
    usleep(300000);
    // A spinning reader would have used the whole time.
    EXPECT_LT(cpu_seconds() - before, 0.15);
    EXPECT_EQ(inportb(0x3FD) & 0x01, 0);
    outportb(0x3F8, 'x');  // sending to a dead line neither blocks nor fails loudly
    EXPECT_EQ(inportb(0x3FD) & 0x20, 0x20);
}

}  // namespace
