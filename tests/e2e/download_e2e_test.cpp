// A downloader program run as a user runs it, against the simulator on a
// pseudo-terminal: the image, the requests on the line, the report file, the
// exit status.
#include <gtest/gtest.h>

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

std::unique_ptr<Simulator> simulator(std::vector<Fault> faults = {}, long baud = 0) {
    Options options;
    options.faults = std::move(faults);
    options.baud = baud;
    options.idle = 60s;
    return std::make_unique<Simulator>(Image::from_seed(MODEL, 42), options);
}

Fault parsed(const char* spec) {
    std::string error;
    auto f = parse_fault(spec, error);
    if (!f) throw std::runtime_error(error);
    return *f;
}

std::string image_of(const Simulator& sim) {
    return std::string(sim.image().bytes().begin(), sim.image().bytes().end());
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
    auto sim = simulator({parsed(GetParam())});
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

TEST_F(EndToEnd, FourRefusalsAreNoConnection) {
    auto sim = simulator({parsed("nak@7x4")});
    const auto run = run_program({"0", "report.txt"}, sim->device());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(sim->requests().size(), 10u);
    EXPECT_TRUE(file_exists("report.txt"));
    EXPECT_EQ(read_file("report.txt"), "");
    EXPECT_TRUE(file_exists("tmp.hex"));
    EXPECT_EQ(read_file("tmp.hex"), "");
}

TEST_F(EndToEnd, EscWhileWaitingCancels) {
    auto sim = simulator({parsed("silent@3xall")});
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
    EXPECT_NE(one_line(run.output).find(device + " (COM1, from variable QV_COM1): read failed: the line hung up"),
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

TEST_F(EndToEnd, WrongArgumentCount) {
    const auto run = run_program({"0"}, "/nonexistent/qv-com1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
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
