// The downloader on a terminal that hangs up while it runs, with SIGHUP
// ignored (a window closed under a launcher that ignores it, or a start under
// nohup): it ends by itself, and its serial line is closed.
//
// The program runs on the skip_idle clock, where time moves on only while the
// program idles: one that spins on the dead terminal stands its clock still
// and never reaches the end of its answer times.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "simulator.h"
#include "support/pty_line.h"
#include "support/rig.h"
#include "support/simulation.h"
#include "support/spawn.h"

namespace {

using namespace pabx_sim;
using namespace std::chrono_literals;

// A terminal window: a pseudo-terminal of 80 by 25 whose master side the test
// holds; closing that hangs the terminal up.
class terminal_window {
public:
    terminal_window() : line_(pty_line::start::cooked) {
        line_.set_size(25, 80);
        line_.close_slave();  // the terminal is the program's alone
    }
    ~terminal_window() { hang_up(); }
    terminal_window(const terminal_window&) = delete;
    terminal_window& operator=(const terminal_window&) = delete;

    // Starts `program` in a session of its own, with this terminal as its
    // controlling terminal and its standard streams.
    pid_t start(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env) const {
        return spawn_program(program, args, env, {.terminal = line_.device()}, true);
    }

    // Reads what is drawn until `done` holds, at most `limit`; whether it held.
    // Nobody may have the terminal open for a moment (nohup between giving up
    // its streams and the program opening /dev/tty): the read then ends at once.
    bool shows(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
        return eventually(
            [&] {
                const bytes drawn = line_.drain(10ms);
                output.append(drawn.begin(), drawn.end());
                return done(output);
            },
            limit);
    }

    void hang_up() { line_.close(); }

    std::string output;

private:
    pty_line line_;
};

std::unique_ptr<Simulator> simulator(const char* fault_spec) {
    Options options;
    options.faults = {parsed_fault(fault_spec)};
    options.idle = 60s;
    return std::make_unique<Simulator>(Image::from_seed(Model::qv_5170, 42), options);
}

struct hang_up_case {
    const char* name;
    const char* starter[2];  // what starts the downloader with SIGHUP ignored, and its option
    const char* fault;    // what the simulated telephone system does
    // When the window goes: the downloader waits for an answer, or for a key.
    bool at_key_wait;
};

void PrintTo(const hang_up_case& c, std::ostream* os) { *os << c.name; }

class HangUp : public ::testing::TestWithParam<hang_up_case> {
protected:
    temp_dir dir;
};

TEST_P(HangUp, TheProgramEndsByItselfAndClosesTheLine) {
    const hang_up_case c = GetParam();
    auto sim = simulator(c.fault);
    terminal_window window;
    std::vector<std::string> args;
    if (c.starter[1]) args.push_back(c.starter[1]);
    args.insert(args.end(), {QV_PROGRAM, "0", "report.txt"});
    const pid_t pid = window.start(c.starter[0], args, environment_with({"QV_COM1=" + sim->device(), "QV_COM2=/nonexistent/qv-com2",
                                                           "QV_CLOCK=skip_idle", "TERM=xterm-256color",
                                                           "LANG=C.UTF-8"}));
    const bool waiting = window.shows(
        [&](const std::string& drawn) {
            return c.at_key_wait ? drawn.find("NO CONNECTION ERROR") != std::string::npos : !sim->requests().empty();
        },
        20s);
    window.hang_up();
    const int status = end_status(pid, std::chrono::steady_clock::now() + 30s);
    ASSERT_TRUE(waiting) << window.output;
    EXPECT_EQ(status, 1) << "-1: still running 30 s after the hang-up";
    ASSERT_TRUE(sim->wait(10s));
    EXPECT_EQ(sim->end(), End::hangup);
    EXPECT_EQ(sim->requests().size(), 4u);  // every sending of the first request, none after
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HangUp,
    ::testing::Values(hang_up_case{"WaitingForAnAnswer", {"env", "--ignore-signal=HUP"}, "silent@1xall", false},
                      hang_up_case{"AtTheNoConnectionKeyWait", {"env", "--ignore-signal=HUP"}, "nak@1x4", true},
                      hang_up_case{"UnderNohupWaitingForAnAnswer", {"nohup", nullptr}, "silent@1xall", false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
