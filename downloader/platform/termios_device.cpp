/*
 * Runs a serial line on a Linux terminal device: open locks it, saves its settings, switches it to
 * raw mode and reads the result back before handing out an object. After that apply sets speed and
 * framing and records in line_ what the device reports, while send and receive move bytes without
 * blocking. Errors from these calls meet in failed, which keeps the first one, and fault reports
 * it ahead of a settings mismatch. The original settings live both in the object, for the
 * destructor, and in a static slot table that a signal handler can reach.
 */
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

namespace pc::machine {

// These return the system's result with errno set on failure, so a caller has to read errno before
// making another call.
int serial_calls::get_settings(int fd, termios& t) { return tcgetattr(fd, &t); }
// TCSANOW changes the settings at once instead of waiting for queued output to drain.
int serial_calls::set_settings(int fd, const termios& t) { return tcsetattr(fd, TCSANOW, &t); }
// TIOCMBIS and TIOCMBIC touch just the lines named in the mask, so DTR can change while RTS keeps
// its state.
int serial_calls::raise_lines(int fd, int lines) { return ioctl(fd, TIOCMBIS, &lines); }
int serial_calls::lower_lines(int fd, int lines) { return ioctl(fd, TIOCMBIC, &lines); }

}  // namespace pc::machine

namespace pc::hw {

namespace {

// Devices whose settings a signal handler puts back.
struct restore_slot {
    // -1 marks a free slot; a handler skips it.
    std::atomic<int> fd{-1};
    termios original{};
};
restore_slot restore_slots[4];

// Returns -1 when all four slots are taken. The device then still works and its destructor
// restores it, but restore_all_now does not reach it.
int take_slot(int fd, const termios& original) {
    for (int i = 0; i < 4; ++i) {
        if (restore_slots[i].fd.load() == -1) {
            restore_slots[i].original = original;
            // The descriptor is stored last, because it is what makes the slot visible: a handler
            // that sees it finds the settings already filled in.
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
    // The comparison is strict, so a tie keeps the earlier entry: 14400 lies 4800 away from both
    // 9600 and 19200 and becomes 9600.
    const speed_entry* best = &speeds[0];
    for (const auto& e : speeds)
        if (std::labs(e.baud - baud) < std::labs(best->baud - baud)) best = &e;
    return best->code;
}

// Gives 0 for a speed code that is not in the table, so such a line shows up as 0 bd in a mismatch
// message.
long speed_baud(speed_t code) {
    for (const auto& e : speeds)
        if (e.code == code) return e.baud;
    return 0;
}

constexpr tcflag_t flow_control_in = IXON | IXOFF | IXANY;

// EWOULDBLOCK is what flock gives when another program holds the lock, EBUSY what open gives on a
// terminal held with TIOCEXCL; both mean the same to the user.
std::string reason(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return "permission denied; the user must be in the dialout group";
    case ENOENT:
    case ENODEV:
    case ENXIO: return "no such device; look at /dev/ttyS* and /dev/ttyUSB*";
    case EBUSY:
    case EWOULDBLOCK: return "in use by another program; close it and try again";
    case ENOTTY: return "not a serial device; look at /dev/ttyS* and /dev/ttyUSB*";
    case EIO: return "input/output error; the line went away (adapter unplugged?)";
    case EPIPE: return "the line hung up; it went away (cable or adapter pulled?)";
    default: return std::strerror(err);
    }
}

std::string call_fault(const std::string& name, const char* call, int err) {
    return name + ": " + call + " failed: " + reason(err);
}

// Whether the device's other end has gone: poll reports it hung up.
bool hung_up(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// The line settings a termios stands for, as the UART knows them.
void read_settings(const termios& t, machine::line_settings& s) {
    s.baud = speed_baud(cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: s.data_bits = 5; break;
    case CS6: s.data_bits = 6; break;
    case CS7: s.data_bits = 7; break;
    default: s.data_bits = 8; break;
    }
    s.stop_bits = (t.c_cflag & CSTOPB) ? 2 : 1;
    // With CMSPAR the parity bit is constant, and PARODD then picks mark (1) or space (0) instead
    // of odd or even.
    if (!(t.c_cflag & PARENB))
        s.parity = 'N';
    else if (t.c_cflag & CMSPAR)
        s.parity = (t.c_cflag & PARODD) ? 'M' : 'S';
    else
        s.parity = (t.c_cflag & PARODD) ? 'O' : 'E';
}

// For example 9600, 8, 'N', 1 and false give "9600 bd 8N1 without flow control".
std::string describe(long baud, int data_bits, char parity, int stop_bits, bool flow_control) {
    return std::to_string(baud) + " bd " + std::to_string(data_bits) + parity + std::to_string(stop_bits) +
           (flow_control ? " with flow control" : " without flow control");
}

}  // namespace

std::unique_ptr<termios_device> termios_device::open(const std::string& path, const std::string& name,
                                                     machine::serial_calls& os, std::string& fault) {
    if (path.empty()) {
        fault = "no serial device set; look at /dev/ttyS* and /dev/ttyUSB*";
        return nullptr;
    }
    // O_NONBLOCK keeps open from waiting for a carrier and lets later reads and writes return at
    // once. O_NOCTTY keeps the line from becoming the controlling terminal, and O_CLOEXEC keeps it
    // out of child programs.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault = call_fault(name, "open", errno);
        return nullptr;
    }
    // The error number comes in as an argument, taken before close can overwrite errno.
    auto fail = [&](const char* call, int err) {
        fault = call_fault(name, call, err);
        ::close(fd);
        return nullptr;
    };
    // flock first, so that no other program slips in before TIOCEXCL.
    if (flock(fd, LOCK_EX | LOCK_NB) < 0) return fail("flock", errno);
    // ENOTTY and EINVAL are let through here; a file that is no terminal fails at tcgetattr below,
    // with a clearer reason.
    if (ioctl(fd, TIOCEXCL) < 0 && errno != ENOTTY && errno != EINVAL) return fail("TIOCEXCL", errno);
    termios original{};
    if (os.get_settings(fd, original) < 0) return fail("tcgetattr", errno);

    termios raw = original;
    cfmakeraw(&raw);
    // CLOCAL ignores the carrier line, so a missing carrier does not stop the traffic; CREAD turns
    // the receiver on.
    raw.c_cflag |= CLOCAL | CREAD;
    raw.c_cflag &= ~CRTSCTS;
    raw.c_iflag &= ~flow_control_in;
    // With both at 0 a read returns at once with whatever is there, which receive relies on.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (os.set_settings(fd, raw) < 0) return fail("tcsetattr", errno);
    // tcsetattr reports success when it could make any of the changes, so the settings are read
    // back to see which ones hold.
    termios back{};
    if (os.get_settings(fd, back) < 0) {
        // Saved first, because putting the settings back may change errno.
        int err = errno;
        os.set_settings(fd, original);
        return fail("tcgetattr", err);
    }
    if ((back.c_lflag & (ICANON | ECHO | ISIG)) || !(back.c_cflag & CREAD) || back.c_cc[VMIN] != 0 ||
        (back.c_cflag & CRTSCTS) || (back.c_iflag & flow_control_in)) {
        os.set_settings(fd, original);
        fault = name + ": tcsetattr: the device keeps echo or flow control on; is it a serial device?";
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<termios_device>(new termios_device(fd, name, os, original, take_slot(fd, original)));
}

termios_device::termios_device(int fd, const std::string& name, machine::serial_calls& os, const termios& original,
                               int slot)
    : fd_(fd), name_(name), os_(os), original_(original), slot_(slot) {}

termios_device::~termios_device() {
    // The slot is freed before the descriptor is closed. Otherwise a handler could apply these
    // settings to another file that had been given the same number.
    if (slot_ >= 0) restore_slots[slot_].fd.store(-1);
    os_.set_settings(fd_, original_);
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

// Calls tcsetattr directly, which POSIX allows in a signal handler. The slots stay filled, so the
// destructors can still run normally.
void termios_device::restore_all_now() {
    for (auto& s : restore_slots) {
        int fd = s.fd.load();
        if (fd >= 0) tcsetattr(fd, TCSANOW, &s.original);
    }
}

// The pointer leads into a member string, so it holds until the next call that changes that
// string, such as apply.
const char* termios_device::fault() const {
    if (!failure_.empty()) return failure_.c_str();
    return mismatch_.empty() ? nullptr : mismatch_.c_str();
}

void termios_device::failed(const char* call, int err) {
    if (!failure_.empty()) return;
    // A line that went away fails whichever call comes first (a read that
    // finds nothing, a write, a flush with EIO): one message for all of them.
    if ((err == EIO || err == EPIPE) && hung_up(fd_))
        failure_ = name_ + ": the line hung up; it went away (cable or adapter pulled?)";
    else
        failure_ = call_fault(name_, call, err);
}

bool termios_device::send(uint8_t byte) {
    ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) return true;
    // A full output queue: the byte waits. Any other error: the line is dead, the byte is lost.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
    // A write that returns 0 sets no errno, so EIO stands in for it.
    failed("write", n < 0 ? errno : EIO);
    return true;
}

// Starts from the device's present settings, so the raw mode set by open is kept and just speed,
// framing and flow control change.
void termios_device::apply(unsigned divisor, uint8_t lcr) {
    const machine::line_settings want = decode_line(divisor, lcr);
    termios t{};
    if (os_.get_settings(fd_, t) < 0) return failed("tcgetattr", errno);
    // Divisor 0 names no speed; the device keeps the one it has, and line_ reports 0 baud below.
    if (divisor) {
        cfsetispeed(&t, speed_code(want.baud));
        cfsetospeed(&t, speed_code(want.baud));
    }
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // decode_line gives 5 to 8 data bits, so the index runs from 0 to 3. The old framing bits have
    // to be cleared first, or they would mix with the new ones.
    t.c_cflag = (t.c_cflag & ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS)) | sizes[want.data_bits - 5];
    t.c_iflag &= ~flow_control_in;
    if (want.stop_bits == 2) t.c_cflag |= CSTOPB;
    switch (want.parity) {
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'E': t.c_cflag |= PARENB; break;
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (os_.set_settings(fd_, t) < 0) return failed("tcsetattr", errno);

    // What the device took.
    termios back{};
    if (os_.get_settings(fd_, back) < 0) return failed("tcgetattr", errno);
    line_.divisor = divisor;
    read_settings(back, line_);
    if (!divisor) line_.baud = 0;
    const bool flow = (back.c_cflag & CRTSCTS) || (back.c_iflag & flow_control_in);
    // Compares against the rounded speed, not the requested one: 14400 rounds to 9600, and a
    // device that reports 9600 counts as having obeyed.
    const long asked_baud = divisor ? speed_baud(speed_code(want.baud)) : 0;
    if (line_.baud == asked_baud && line_.data_bits == want.data_bits && line_.parity == want.parity &&
        line_.stop_bits == want.stop_bits && !flow) {
        // A later setting that the device takes clears the complaint; a failure_ is not cleared.
        mismatch_.clear();
    } else {
        mismatch_ = name_ + ": tcsetattr: the device did not take " +
                    describe(asked_baud, want.data_bits, want.parity, want.stop_bits, false) + "; it has " +
                    describe(line_.baud, line_.data_bits, line_.parity, line_.stop_bits, flow);
    }
}

void termios_device::set_modem_lines(bool dtr, bool rts) {
    line_.dtr = dtr;
    line_.rts = rts;
    // Each line lands in exactly one mask: DTR on and RTS off gives on = DTR and off = RTS. An
    // empty mask skips its call.
    int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int off = (TIOCM_DTR | TIOCM_RTS) & ~on;
    // A pseudo-terminal has no modem lines and refuses; the line works without them.
    auto refused = [] { return errno == ENOTTY || errno == EINVAL; };
    if (on && os_.raise_lines(fd_, on) < 0 && !refused()) failed("TIOCMBIS", errno);
    if (off && os_.lower_lines(fd_, off) < 0 && !refused()) failed("TIOCMBIC", errno);
}

uint8_t termios_device::modem_status() {
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) < 0) {
        // A pseudo-terminal has no modem lines to report.
        if (errno != ENOTTY && errno != EINVAL) failed("TIOCMGET", errno);
        // After an error all four inputs read as off.
        return 0;
    }
    return uint8_t(((bits & TIOCM_CTS) ? msr_cts : 0) | ((bits & TIOCM_DSR) ? msr_dsr : 0) |
                   ((bits & TIOCM_RI) ? msr_ri : 0) | ((bits & TIOCM_CD) ? msr_dcd : 0));
}

// Returns the number of bytes, 0 for nothing yet, or -1 once the line is gone; the caller should
// stop reading at -1.
int termios_device::receive(uint8_t* into, int room) {
    ssize_t n = ::read(fd_, into, size_t(room));
    if (n > 0) return int(n);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
        failed("read", errno);  // EIO: gone
        return -1;
    }
    // With VMIN = VTIME = 0 an empty read is also what "nothing yet" looks like;
    // a hung-up line says so.
    if (!hung_up(fd_)) return 0;
    // The empty read set no errno, so EPIPE is passed to get the hang-up message.
    failed("read", EPIPE);
    return -1;
}

void termios_device::discard_input() {
    if (tcflush(fd_, TCIFLUSH) < 0) failed("tcflush", errno);
}

}  // namespace pc::hw
