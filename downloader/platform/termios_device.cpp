#include "platform/termios_device.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pc::hw {

namespace {

// Devices whose settings a signal handler puts back.
struct restore_slot {
    std::atomic<int> fd{-1};
    termios original{};
};
restore_slot restore_slots[4];

int take_slot(int fd, const termios& original) {
    for (int i = 0; i < 4; ++i) {
        if (restore_slots[i].fd.load() == -1) {
            restore_slots[i].original = original;
            restore_slots[i].fd.store(fd);
            return i;
        }
    }
    return -1;
}

struct speed_entry {
    long baud;
    speed_t code;
};
constexpr speed_entry speeds[] = {
    {50, B50},       {75, B75},       {110, B110},     {134, B134},   {150, B150},
    {200, B200},     {300, B300},     {600, B600},     {1200, B1200}, {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200},
};

// The standard speed nearest to what the divisor asks for.
speed_t speed_code(long baud) {
    const speed_entry* best = &speeds[0];
    for (const auto& e : speeds)
        if (std::labs(e.baud - baud) < std::labs(best->baud - baud)) best = &e;
    return best->code;
}

long speed_baud(speed_t code) {
    for (const auto& e : speeds)
        if (e.code == code) return e.baud;
    return 0;
}

std::string open_fault(const std::string& path, int err) {
    switch (err) {
    case EACCES:
    case EPERM: return path + ": permission denied; the user must be in the dialout group";
    case ENOENT:
    case ENODEV:
    case ENXIO: return path + ": no such device; look at /dev/ttyS* and /dev/ttyUSB*";
    case EBUSY:
    case EWOULDBLOCK: return path + ": in use by another program; close it and try again";
    case ENOTTY: return path + ": not a serial device; look at /dev/ttyS* and /dev/ttyUSB*";
    default: return path + ": " + std::strerror(err);
    }
}

}  // namespace

std::unique_ptr<termios_device> termios_device::open(const std::string& path, std::string& fault) {
    if (path.empty()) {
        fault = "no serial device set; look at /dev/ttyS* and /dev/ttyUSB*";
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault = open_fault(path, errno);
        return nullptr;
    }
    auto fail = [&](int err) {
        fault = open_fault(path, err);
        ::close(fd);
        return nullptr;
    };
    // flock first, so that no other program slips in before TIOCEXCL.
    if (flock(fd, LOCK_EX | LOCK_NB) < 0) return fail(errno);
    if (ioctl(fd, TIOCEXCL) < 0 && errno != ENOTTY && errno != EINVAL) return fail(errno);
    termios original{};
    if (tcgetattr(fd, &original) < 0) return fail(errno);

    termios raw = original;
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    termios back{};
    if (tcsetattr(fd, TCSANOW, &raw) < 0 || tcgetattr(fd, &back) < 0) return fail(errno);
    if ((back.c_lflag & (ICANON | ECHO | ISIG)) || !(back.c_cflag & CREAD) || back.c_cc[VMIN] != 0) {
        tcsetattr(fd, TCSANOW, &original);
        fault = path + ": does not accept raw mode; is it a serial device?";
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<termios_device>(new termios_device(fd, original, take_slot(fd, original)));
}

termios_device::termios_device(int fd, const termios& original, int slot)
    : fd_(fd), original_(original), slot_(slot) {}

termios_device::~termios_device() {
    if (slot_ >= 0) restore_slots[slot_].fd.store(-1);
    tcsetattr(fd_, TCSANOW, &original_);
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

void termios_device::restore_all_now() {
    for (auto& s : restore_slots) {
        int fd = s.fd.load();
        if (fd >= 0) tcsetattr(fd, TCSANOW, &s.original);
    }
}

bool termios_device::send(uint8_t byte) {
    ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) return true;
    // A full output queue: the byte waits. Any other error: the line is dead, the byte is lost.
    return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

void termios_device::apply(unsigned divisor, uint8_t lcr) {
    machine::line_settings want = decode_line(divisor, lcr);
    termios t{};
    if (tcgetattr(fd_, &t) < 0) return;
    if (divisor) {
        cfsetispeed(&t, speed_code(want.baud));
        cfsetospeed(&t, speed_code(want.baud));
    }
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag = (t.c_cflag & ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR)) | sizes[want.data_bits - 5];
    if (want.stop_bits == 2) t.c_cflag |= CSTOPB;
    switch (want.parity) {
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'E': t.c_cflag |= PARENB; break;
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    tcsetattr(fd_, TCSANOW, &t);

    // What the device took.
    termios back{};
    if (tcgetattr(fd_, &back) < 0) return;
    line_.divisor = divisor;
    line_.baud = divisor ? speed_baud(cfgetospeed(&back)) : 0;
    switch (back.c_cflag & CSIZE) {
    case CS5: line_.data_bits = 5; break;
    case CS6: line_.data_bits = 6; break;
    case CS7: line_.data_bits = 7; break;
    default: line_.data_bits = 8; break;
    }
    line_.stop_bits = (back.c_cflag & CSTOPB) ? 2 : 1;
    if (!(back.c_cflag & PARENB))
        line_.parity = 'N';
    else if (back.c_cflag & CMSPAR)
        line_.parity = (back.c_cflag & PARODD) ? 'M' : 'S';
    else
        line_.parity = (back.c_cflag & PARODD) ? 'O' : 'E';
}

void termios_device::set_modem_lines(bool dtr, bool rts) {
    line_.dtr = dtr;
    line_.rts = rts;
    int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int off = (TIOCM_DTR | TIOCM_RTS) & ~on;
    // A pseudo-terminal has no modem lines and refuses; the line works without them.
    if (on) ioctl(fd_, TIOCMBIS, &on);
    if (off) ioctl(fd_, TIOCMBIC, &off);
}

uint8_t termios_device::modem_status() {
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) < 0) return 0;
    return uint8_t(((bits & TIOCM_CTS) ? 0x10 : 0) | ((bits & TIOCM_DSR) ? 0x20 : 0) |
                   ((bits & TIOCM_RI) ? 0x40 : 0) | ((bits & TIOCM_CD) ? 0x80 : 0));
}

int termios_device::receive(uint8_t* into, int room) {
    ssize_t n = ::read(fd_, into, size_t(room));
    if (n > 0) return int(n);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;  // EIO: gone
    // With VMIN = VTIME = 0 an empty read is also what "nothing yet" looks like;
    // a hung-up line says so.
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ? -1 : 0;
}

void termios_device::discard_input() { tcflush(fd_, TCIFLUSH); }

}  // namespace pc::hw
