// COM ports on real devices: programming reaching the device, sending, open failures.
#include <string>

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>

#include "fixture.h"

namespace {

using pc::inportb;
using pc::outportb;

class serial : public machine_test {
protected:
    void start(const std::string& com1, const std::string& com2 = "/dev/null-qv-com2") {
        auto s = settings_for_test(pc::machine::clock_mode::skip_idle);
        s.com[0] = com1;
        s.com[1] = com2;
        boot(s);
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
    pty_pair pty;
};

TEST_F(serial, driver_programming_reaches_the_device) {
    start(pty.path);
    open_com1();
    EXPECT_EQ(pc::serial_fault(0), nullptr);
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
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
    start(pty.path);
    open_com1();
    std::string request = "\x02\x0A\x08\x00\x00\x70\x00\x00\x00\x70\x7F\x5F";
    request.resize(12);
    for (char c : request) ASSERT_TRUE(send_byte(uint8_t(c)));
    EXPECT_EQ(pty.receive(12), request);
}

TEST_F(serial, device_settings_come_back_at_power_off) {
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    start(pty.path);
    open_com1();
    pc::machine::power_off();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST_F(serial, fifo_clear_discards_received_bytes) {
    start(pty.path);
    open_com1();
    pty.send("XYZ");
    ASSERT_TRUE(poll_until([] { return (inportb(0x3FD) & 0x01) != 0; }));
    outportb(0x3FA, 0x02);
    EXPECT_EQ(inportb(0x3FD) & 0x01, 0);
    pty.send("Q");
    ASSERT_TRUE(poll_until([] { return (inportb(0x3FD) & 0x01) != 0; }));
    EXPECT_EQ(inportb(0x3F8), 'Q');
    EXPECT_EQ(inportb(0x3FD) & 0x01, 0);
}

TEST_F(serial, devices_that_cannot_be_opened_are_reported_and_absent) {
    struct {
        std::string device, says;
    } cases[] = {
        {"/dev/ttyQV-missing", "/dev/ttyQV-missing: no such device; look at /dev/ttyS* and /dev/ttyUSB*"},
        {"/dev/null", "/dev/null: not a serial device"},
        {"", "no serial device set"},
    };
    for (const auto& c : cases) {
        start(c.device);
        EXPECT_EQ(inportb(0x3FD), 0xFF) << c.device;  // no UART there
        const char* fault = pc::serial_fault(0);
        ASSERT_NE(fault, nullptr) << c.device;
        EXPECT_EQ(std::string(fault).rfind(c.says, 0), 0u) << fault;
        pc::machine::power_off();
    }
}

TEST_F(serial, a_device_in_use_is_reported_busy) {
    start(pty.path, pty.path);
    open_com1();
    const char* fault = pc::serial_fault(1);
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(std::string(fault), pty.path + ": in use by another program; close it and try again");
    EXPECT_EQ(pc::serial_fault(0), nullptr);
}

TEST_F(serial, a_device_locked_by_another_program_is_reported_busy) {
    int other = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    start(pty.path);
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

TEST_F(serial, a_device_that_goes_away_is_not_polled_again) {
    auto s = settings_for_test(pc::machine::clock_mode::real);
    s.com[0] = pty.path;
    boot(s);
    open_com1();
    close(pty.master);
    close(pty.slave);
    pty.master = pty.slave = -1;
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
