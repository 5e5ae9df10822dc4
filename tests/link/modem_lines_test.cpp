// The modem lines as the system is asked for them: this program is linked with
// -Wl,--wrap=ioctl, so every ioctl of the downloader and the virtual PC passes
// through here on its way to the C library. A pseudo-terminal refuses
// modem-line requests, so the requests themselves are what the test looks at.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "link/main.h"
#include "link/rxtx.h"
#include "platform/pc.h"
#include "support/pty_line.h"
#include "support/rig.h"

namespace {

struct modem_request {
    dev_t device;
    unsigned long request;  // TIOCMBIS, TIOCMBIC or TIOCMSET
    int lines;
};

std::mutex requests_lock;
std::vector<modem_request> requests;

std::vector<modem_request> requests_to(dev_t device) {
    std::lock_guard lock(requests_lock);
    std::vector<modem_request> to;
    for (const modem_request& r : requests)
        if (r.device == device) to.push_back(r);
    return to;
}

dev_t device_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_rdev : dev_t(-1);
}

}  // namespace

extern "C" int __real_ioctl(int fd, unsigned long request, ...);

extern "C" int __wrap_ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && argument != nullptr) {
            std::lock_guard lock(requests_lock);
            requests.push_back({st.st_rdev, request, *static_cast<const int*>(argument)});
        }
    }
    return __real_ioctl(fd, request, argument);
}

namespace {

std::string describe(const modem_request& r) {
    const char* name = r.request == TIOCMBIS ? "TIOCMBIS" : r.request == TIOCMBIC ? "TIOCMBIC" : "TIOCMSET";
    return std::string(name) + ((r.lines & TIOCM_DTR) ? " DTR" : "") + ((r.lines & TIOCM_RTS) ? " RTS" : "");
}

// The port word selects the port; its device is given DTR and RTS with
// TIOCMBIS once the driver has programmed the UART, and nothing takes them
// away again while the program runs or when it ends; the other port's device
// is not touched.
TEST(ModemLines, TheBoundPortRaisesDtrAndRtsAndNothingLowersThem) {
    constexpr int both = TIOCM_DTR | TIOCM_RTS;
    for (const char* word : {"0", "1"}) {
        SCOPED_TRACE(std::string("port word ") + word);
        pty_line com1, com2;
        const dev_t bound = device_of(word[0] == '0' ? com1.device() : com2.device());
        const dev_t other = device_of(word[0] == '0' ? com2.device() : com1.device());
        {
            std::lock_guard lock(requests_lock);
            requests.clear();
        }
        {
            machine_scope machine(test_settings(pc::machine::clock_mode::manual, com1.device(), com2.device()));
            start_up(word);
            ASSERT_EQ(port_fault(), nullptr);
            set_vector();
        }
        const auto seen = requests_to(bound);
        std::string all;
        for (const modem_request& r : seen) all += describe(r) + "; ";
        size_t raised = seen.size();
        for (size_t k = 0; k < seen.size() && raised == seen.size(); ++k)
            if (seen[k].request == TIOCMBIS && seen[k].lines == both) raised = k;
        ASSERT_LT(raised, seen.size()) << "no TIOCMBIS with DTR and RTS: " << all;
        for (size_t k = raised + 1; k < seen.size(); ++k) {
            const bool lowers = (seen[k].request == TIOCMBIC && (seen[k].lines & both)) ||
                                (seen[k].request == TIOCMSET && (seen[k].lines & both) != both);
            EXPECT_FALSE(lowers) << "after the raise: " << all;
        }
        EXPECT_TRUE(requests_to(other).empty());
    }
}

}  // namespace
