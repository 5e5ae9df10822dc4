// A downloader program run as a user runs it, against the simulator on a
// pseudo-terminal: the image, the requests on the line, the report file, the
// exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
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

const Model MODEL = *parse_model(QV_SIM_MODEL);
const bool SMALL = MODEL == Model::qv_270;

// Runs the downloader with `args`; `com1`/`com2` name its devices. While it
// runs, `meanwhile` gets the write end of its standard input. A program still
// running after a minute is killed (status -1).
program_run run_program(const std::vector<std::string>& args, const std::string& com1,
                        const std::string& com2 = "/nonexistent/qv-com2",
                        const std::function<void(int)>& meanwhile = {}) {
    return ::run_program(QV_PROGRAM, args, {"QV_COM1=" + com1, "QV_COM2=" + com2}, meanwhile);
}

std::unique_ptr<Simulator> simulator(std::vector<Fault> faults = {}, long baud = 0,
                                     const std::vector<int>& zero_blocks = {}) {
    Options options;
    options.faults = std::move(faults);
    options.baud = baud;
    options.idle = 60s;
    return std::make_unique<Simulator>(with_zero_blocks(Image::from_seed(MODEL, 42), zero_blocks), options);
}

// The report: empty, or lines that each begin with CR LF and hold 79 characters.
void expect_report_form(const std::string& report) {
    if (report.empty()) return;
    ASSERT_EQ(report.substr(0, 2), "\r\n");
    size_t pos = 0;
    while (pos < report.size()) {
        ASSERT_EQ(report.compare(pos, 2, "\r\n"), 0) << "at byte " << pos;
        const size_t next = report.find("\r\n", pos + 2);
        const std::string line = report.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
        EXPECT_EQ(line.size(), 79u) << "line at byte " << pos;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line at byte " << pos;
        if (next == std::string::npos) break;
        pos = next;
    }
}

class EndToEnd : public ::testing::Test {
protected:
    temp_dir dir;
};

TEST_F(EndToEnd, DownloadGivesTheImageAndAReport) {
    auto sim = simulator();
    const auto run = run_program({"0", "report.txt"}, sim->device());
    EXPECT_EQ(run.status, 0) << run.output;

    const std::string image = read_file("tmp.hex");
    EXPECT_EQ(image.size(), SMALL ? 19696u : 36976u);
    EXPECT_TRUE(same_bytes(image, image_of(*sim)));

    const auto requests = sim->requests();
    ASSERT_EQ(requests.size(), SMALL ? 156u : 291u);
    const size_t pass1 = SMALL ? 46 : 96, pass2 = pass1 + (SMALL ? 109 : 194);
    EXPECT_EQ(hex_line(requests[0]), "02 0A 08 00 00 00 00 00 00 00 7F 7F");
    EXPECT_EQ(hex_line(requests[pass1 - 1]),
              SMALL ? "02 0A 08 00 00 16 80 00 00 16 B0 5C" : "02 0A 08 00 00 2F 80 00 00 2F B0 8E");
    EXPECT_EQ(hex_line(requests[pass1]), "02 0A 08 00 00 70 00 00 00 70 7F 5F");
    EXPECT_EQ(hex_line(requests[pass2 - 1]),
              SMALL ? "02 0A 08 00 00 A6 00 00 00 A6 17 63" : "02 0A 08 00 00 D0 80 00 00 D0 97 B7");
    EXPECT_EQ(hex_line(requests[pass2]), "02 0A 08 00 00 E0 00 00 00 E0 26 E6");
    for (size_t k = 1; k < requests.size(); ++k) {
        if (k != pass1 && k != pass2) {
            EXPECT_EQ(first_address(requests[k]), last_address(requests[k - 1]) + 1) << "request " << k;
        }
    }

    expect_report_form(read_file("report.txt"));
}

class Recovers : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(Recovers, ImageStaysExact) {
    auto sim = simulator({parsed_fault(GetParam())});
    const auto run = run_program({"0", "report.txt"}, sim->device());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim)));
}

INSTANTIATE_TEST_SUITE_P(Faults, Recovers, ::testing::Values("nak@7", "bad-checksum@7", "add=5@7", "nak@9x3"),
                         [](const auto& test) {
                             std::string name = test.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Answers late by so many requests (held=N), on the clock that skips idle
// waits; each case as in the link tests, where its simulated time is measured.
struct late_case {
    const char* name;
    std::vector<const char*> faults;
    std::vector<int> zero_blocks;  // blocks (from 1) the image holds as zeros
    friend void PrintTo(const late_case& c, std::ostream* os) { *os << c.name; }
};

class LateAnswers : public EndToEnd, public ::testing::WithParamInterface<late_case> {};

TEST_P(LateAnswers, ImageStaysExact) {
    auto sim = simulator(parsed_faults(GetParam().faults), 0, GetParam().zero_blocks);
    const auto run = ::run_program(QV_PROGRAM, {"0", "report.txt"},
                                   {"QV_CLOCK=skip_idle", "QV_COM1=" + sim->device(), "QV_COM2=/nonexistent/qv-com2"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim)));
    EXPECT_FALSE(read_file("report.txt").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LateAnswers,
    ::testing::Values(late_case{"late_by_26_to_39_s", {"held=1@4", "held=2@4x2"}, {}},
                      late_case{"both_into_the_repetition_and_the_next_block", {"held=1@4x2"}, {}},
                      late_case{"late_by_45_to_60_s", {"held=2@4", "held=3@4x2"}, {}},
                      late_case{"four_blocks_in_a_row", {"held=1@4", "held=1@5", "held=1@6", "held=1@7"}, {}},
                      late_case{"into_a_block_of_equal_data", {"held=1@4x2"}, {4, 5}},
                      late_case{"dropped_byte_then_late_answer", {"drop@5", "held=1@5x2"}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EndToEnd, FourRefusalsAreNoConnection) {
    auto sim = simulator({parsed_fault("nak@7x4")});
    const auto run = run_program({"0", "report.txt"}, sim->device());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(sim->requests().size(), 10u);
    EXPECT_TRUE(file_exists("report.txt"));
    EXPECT_EQ(read_file("report.txt"), "");
    EXPECT_TRUE(file_exists("tmp.hex"));
    EXPECT_EQ(read_file("tmp.hex"), "");
}

TEST_F(EndToEnd, EscWhileWaitingCancels) {
    auto sim = simulator({parsed_fault("silent@3xall")});
    std::chrono::steady_clock::time_point pressed;
    const auto run = run_program({"0", "report.txt"}, sim->device(), "/nonexistent/qv-com2", [&](int keys) {
        eventually([&] { return sim->requests().size() >= 3; }, 10s);
        const char esc = 27;
        pressed = std::chrono::steady_clock::now();
        ASSERT_EQ(write(keys, &esc, 1), 1);
    });
    // At once, not after the 20-second answer time.
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 5s);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(sim->requests().size(), 3u);
    EXPECT_EQ(read_file("report.txt"), "");
    EXPECT_EQ(read_file("tmp.hex"), "");
}

// The line goes away (an adapter pulled) in the middle of the download.
TEST_F(EndToEnd, ALineThatHangsUpEndsTheRunAtOnce) {
    auto sim = simulator({}, 115200);
    const std::string device = sim->device();
    size_t requests = 0;
    std::chrono::steady_clock::time_point gone;
    const auto run = run_program({"0", "report.txt"}, device, "/nonexistent/qv-com2", [&](int) {
        eventually([&] { return sim->requests().size() >= 40; }, 20s);
        requests = sim->requests().size();
        sim.reset();  // its side of the line closes
        gone = std::chrono::steady_clock::now();
    });
    EXPECT_LT(std::chrono::steady_clock::now() - gone, 3s);
    EXPECT_EQ(run.status, 1);
    EXPECT_GE(requests, 40u);
    EXPECT_LT(requests, SMALL ? 156u : 291u);
    EXPECT_NE(one_line(run.output).find(device + " (COM1, from variable QV_COM1): the line hung up; it went away "
                                                 "(cable or adapter pulled?)"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(read_file("report.txt"), "");
    EXPECT_EQ(read_file("tmp.hex"), "");
}

TEST_F(EndToEnd, ReportInAMissingDirectorySendsNothing) {
    auto sim = simulator();
    const auto run = run_program({"0", "missing/report.txt"}, sim->device());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_FALSE(file_exists("tmp.hex"));
}

TEST_F(EndToEnd, DeviceThatCannotBeOpened) {
    const auto began = std::chrono::steady_clock::now();
    const auto run = run_program({"0", "report.txt"}, "/nonexistent/qv-com1");
    EXPECT_EQ(run.status, 1);
    // No terminal: the error rows reach standard error.
    EXPECT_NE(one_line(run.output).find("/nonexistent/qv-com1 (COM1, from variable QV_COM1): open failed: no such device"),
              std::string::npos)
        << run.output;
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A wrong number of words: the usage line on standard error and status 2;
// nothing on the screen (standard output), no file, nothing on the line.
TEST_F(EndToEnd, WrongWordCountPrintsTheUsage) {
    auto sim = simulator();
    const std::string usage =
        std::string("usage: qv_") + QV_SIM_MODEL + " PORT REPORT  (PORT 0 = COM1, any other number = COM2)\n";
    // The streams go to files outside the run's folder, which is to stay empty.
    const std::string streams = ::testing::TempDir() + "qv-usage-" + std::to_string(getpid());
    const std::vector<std::vector<std::string>> word_counts{{}, {"0"}, {"0", "report.txt", "extra"}};
    for (const auto& words : word_counts) {
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int out = open((streams + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = open((streams + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t pid = spawn_program(QV_PROGRAM, words, environment_with({"QV_COM1=" + sim->device()}),
                                        {in, out, err}, true);
        for (int fd : {in, out, err}) close(fd);
        EXPECT_EQ(end_status(pid, std::chrono::steady_clock::now() + 10s), 2) << words.size() << " words";
        EXPECT_EQ(read_file(streams + ".err"), usage) << words.size() << " words";
        EXPECT_EQ(read_file(streams + ".out"), "") << words.size() << " words";
    }
    std::remove((streams + ".out").c_str());
    std::remove((streams + ".err").c_str());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(sim->bytes_received(), 0u);
}

class Com2 : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(Com2, PortWordSelectsCom2) {
    auto sim = simulator();
    const auto run = run_program({GetParam(), "report.txt"}, "/nonexistent/qv-com1", sim->device());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim)));
}

INSTANTIATE_TEST_SUITE_P(PortWords, Com2, ::testing::Values("1", "2", "-1"),
                         [](const auto& test) { return "word" + std::to_string(test.index); });

}  // namespace
