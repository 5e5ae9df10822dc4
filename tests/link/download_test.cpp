// The download against the simulated telephone system, in-process with a
// virtual clock, so that time-outs cost no real time.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "console/sub.h"
#include "link/main.h"
#include "link/rxtx.h"
#include "link/sio.h"
#include "link/var.h"
#include "models/model.h"
#include "platform/pc.h"
#include "report/ramtbl1.h"
#include "report/ramtbl2.h"
#include "support/download_rig.h"
#include "support/pty_line.h"
#include "support/rig.h"

namespace {

using pabx_sim::FaultKind;
using pc::machine::attribute;
using pc::machine::clock_mode;
using pc::machine::row_text;
using namespace std::chrono_literals;

constexpr long ANSWER_TICKS = 364;  // the 20-second answer time
constexpr long SECOND = 19;         // a tick count just over a second
constexpr uint64_t BLOCK_REPLY = 128 + 3;

std::string image_text(const pabx_sim::Image& image) {
    return std::string(image.bytes().begin(), image.bytes().end());
}

// The three BACKUP regions as they stand in memory.
std::string regions_text() {
    auto region = [](const signed char& start, const signed char& end) {
        return std::string(reinterpret_cast<const char*>(&start), &end - &start + 1);
    };
    return region(BACKUP0.BACKUP0_START, BACKUP0.BACKUP0_END) +
           region(BACKUP1.BACKUP1_START, BACKUP1.BACKUP1_END) +
           region(BACKUP2.BACKUP2_START, BACKUP2.BACKUP2_END);
}

class Download : public ::testing::Test {
protected:
    temp_dir dir;
    std::unique_ptr<pabx_sim::Simulator> sim;
    std::unique_ptr<machine_scope> machine;

    // Starts the simulator with `faults` and brings the downloader up to the download.
    void start(std::vector<pabx_sim::Fault> faults = {}, clock_mode clock = clock_mode::skip_idle) {
        pabx_sim::Options options;
        options.faults = std::move(faults);
        sim = std::make_unique<pabx_sim::Simulator>(pabx_sim::Image::from_seed(built_model(), 11), options);
        machine = std::make_unique<machine_scope>(test_settings(clock, sim->device()));
        for (const backup_area& area : BACKUP_AREAS) std::memset(area.start, 0, area.size);
        flag_send = 0;
        start_up("0");
        ASSERT_EQ(port_fault(), nullptr);
    }

    void TearDown() override {
        if (machine) set_vector();
        if (ram_fp != nullptr) std::fclose(ram_fp);
        ram_fp = nullptr;
        flag_send = 0;
        machine.reset();
        sim.reset();
    }

    std::string image() const { return image_text(sim->image()); }

    // Rows 20 to 22 after a file failure: the three lines, then `named` in CN.
    void expect_file_error(const std::string& named) {
        EXPECT_EQ(row_text(20).substr(8, 43), "!!  ERROR MESSAGE : Cannot open input file.");
        EXPECT_EQ(row_text(21).substr(10, 44), "                  Press any key to continue.");
        EXPECT_EQ(attribute(20, 8), static_cast<uint8_t>(CR));
        EXPECT_EQ(attribute(20, 10), static_cast<uint8_t>(CN));
        EXPECT_EQ(row_text(22).substr(10, named.size() + 1), named + " ");
        EXPECT_EQ(attribute(22, 10), static_cast<uint8_t>(CN));
    }
};

TEST_F(Download, FetchesTheImageWithTheRequestsOfTheModel) {
    start();
    pc::machine::end_keys();
    ASSERT_EQ(HEXA_MODE(), 1);

    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image()));
    EXPECT_EQ(read_file("tmp.hex").size(), static_cast<size_t>(IMAGE_SIZE));
    EXPECT_TRUE(same_bytes(regions_text(), image()));
    const auto requests = sim->requests();
    EXPECT_EQ(requests, clean_requests(built_model()));
    EXPECT_EQ(requests.size(), static_cast<size_t>(REQUEST_COUNT));

    EXPECT_EQ(row_text(13).substr(10, 24), "DOWNLOADING successfully");
    EXPECT_EQ(attribute(13, 10), static_cast<uint8_t>(CR));
    char progress[100];
    std::snprintf(progress, sizeof progress, PROGRESS_TOTAL_TEXT, REQUEST_COUNT - 1, BACKUP2_SIZE + 2);
    EXPECT_EQ(row_text(20).substr(10, std::strlen(progress)), progress);
    EXPECT_EQ(row_text(10).substr(10, 18), "DOWNLOADING.......");
    EXPECT_EQ(attribute(10, 10), static_cast<uint8_t>(CK));  // the last byte was a received one
    EXPECT_EQ(flag_send, 0);
}

struct recovery {
    const char* name;
    std::vector<pabx_sim::Fault> faults;
    int request;   // the request the faults hit
    int sendings;  // how often it is sent; 0: not fixed
    friend void PrintTo(const recovery& r, std::ostream* os) { *os << r.name; }
};

class Recovery : public Download, public ::testing::WithParamInterface<recovery> {};

TEST_P(Recovery, ImageStaysExact) {
    start(GetParam().faults);
    pc::machine::end_keys();
    ASSERT_EQ(HEXA_MODE(), 1);
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image()));
    const auto requests = sim->requests();
    EXPECT_EQ(without_repeats(requests), clean_requests(built_model()));
    if (GetParam().sendings != 0) {
        EXPECT_EQ(sendings_of(requests, GetParam().request), GetParam().sendings);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Recovery,
    ::testing::Values(
        recovery{"nak", {fault(FaultKind::nak, 5)}, 5, 2},
        recovery{"bad_checksum", {fault(FaultKind::bad_checksum, 5)}, 5, 2},
        recovery{"short_reply", {fault(FaultKind::drop, 5, 1, 1)}, 5, 2},
        recovery{"extra_bytes", {fault(FaultKind::add, 5, 1, 3)}, 5, 0},
        recovery{"late_reply_answered_twice", {fault(FaultKind::late_twice, 5)}, 5, 2},
        recovery{"no_answer_in_the_last_pass", {fault(FaultKind::silent, REQUEST_COUNT)}, REQUEST_COUNT, 2},
        recovery{"three_failures_twice",
                 {fault(FaultKind::silent, 5, 3), fault(FaultKind::nak, 6, 3)}, 6, 4}),
    [](const auto& test) { return std::string(test.param.name); });

// The answer to a repetition comes well after the late answer that was taken:
// it must not be taken for the next block's.
TEST_F(Download, AnswerToARepetitionIsNotTakenForTheNextBlock) {
    start({fault(FaultKind::late_twice, 5), fault(FaultKind::late, 5, 0, 200)}, clock_mode::manual);
    const uint64_t block = 128 + 3;
    std::thread line([this, block] {
        eventually([this] { return sim->requests().size() >= 5; });
        pc::machine::advance_clock(364);  // no answer to the first sending
        eventually([this, block] { return sim->bytes_sent() >= 6 * block; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pc::machine::advance_clock(25 * SECOND);  // 25 s after the repetition, quiet since its answer
    });
    EXPECT_EQ(HEXA_MODE(), 1);
    line.join();
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image()));
    const auto requests = sim->requests();
    EXPECT_EQ(without_repeats(requests), clean_requests(built_model()));
    EXPECT_EQ(sendings_of(requests, 5), 2);
    EXPECT_EQ(requests.size(), static_cast<size_t>(REQUEST_COUNT + 1));
}

// The telephone system queues its answers, those to the first two sendings of
// a block each 21 s late: the second comes when the next block could already
// have been asked for.
TEST_F(Download, QueuedLateAnswersAreNotTakenForTheNextBlock) {
    start({fault(FaultKind::held, 4, 2)}, clock_mode::manual);
    std::thread line([this] {
        eventually([this] { return sim->requests().size() >= 4; });
        pc::machine::advance_clock(ANSWER_TICKS);  // no answer to the first sending
        eventually([this] { return sim->requests().size() >= 5; });
        pc::machine::advance_clock(SECOND);  // 21 s after the first sending
        sim->release();
        eventually([this] { return sim->bytes_sent() >= 4 * BLOCK_REPLY; });
        std::this_thread::sleep_for(50ms);
        pc::machine::advance_clock(ANSWER_TICKS);  // 21 s after the repetition
        eventually([this] { return sim->requests().size() >= 6; }, 300ms);
        sim->release();
        eventually([this] { return sim->bytes_sent() >= 5 * BLOCK_REPLY; });
        std::this_thread::sleep_for(50ms);
        pc::machine::advance_clock(4 * SECOND);  // 25 s after the repetition, quiet for a second
    });
    EXPECT_EQ(HEXA_MODE(), 1);
    line.join();
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image()));
    const auto requests = sim->requests();
    EXPECT_EQ(without_repeats(requests), clean_requests(built_model()));
    EXPECT_EQ(sendings_of(requests, 4), 2);
}

// No answer to a block's first sending, the repetition answered at once: the
// next block goes out 25 s after the repetition, 45 s after the first sending.
TEST_F(Download, NoAnswerThenAnAnswerAtOnceCostsTheLateAnswerTimeOnly) {
    start({fault(FaultKind::silent, 4)}, clock_mode::manual);
    std::thread line([this] {
        eventually([this] { return sim->requests().size() >= 4; });
        pc::machine::advance_clock(ANSWER_TICKS);
        eventually([this] { return sim->bytes_sent() >= 4 * BLOCK_REPLY; });
        std::this_thread::sleep_for(50ms);
        pc::machine::advance_clock(454);  // 24.95 s after the repetition
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(sim->requests().size(), 5u) << "the next block went out too early";
        pc::machine::advance_clock(2);  // 25.05 s
        EXPECT_TRUE(eventually([this] { return sim->requests().size() >= 6; }));
    });
    EXPECT_EQ(HEXA_MODE(), 1);
    line.join();
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image()));
}

TEST_F(Download, EscCancelsTheWaitForLateAnswers) {
    start({fault(FaultKind::silent, 4)}, clock_mode::manual);
    std::thread user([this] {
        eventually([this] { return sim->requests().size() >= 4; });
        pc::machine::advance_clock(ANSWER_TICKS);
        eventually([this] { return sim->bytes_sent() >= 4 * BLOCK_REPLY; });
        std::this_thread::sleep_for(50ms);
        pc::machine::push_key(0x01, 27);
    });
    EXPECT_EQ(HEXA_MODE(), 0);
    user.join();
    EXPECT_EQ(sim->requests().size(), 5u);
    EXPECT_EQ(read_file("tmp.hex"), "");
}

TEST_F(Download, FourFailuresEndWithNoConnection) {
    start({fault(FaultKind::nak, 5, 4)});
    pc::machine::end_keys();
    EXPECT_EQ(HEXA_MODE(), 0);
    EXPECT_EQ(row_text(13).substr(10, 19), "NO CONNECTION ERROR");
    EXPECT_EQ(attribute(13, 10), static_cast<uint8_t>(CR));
    EXPECT_EQ(row_text(21).substr(0, 12), "RECEIVED NAK");
    const auto requests = sim->requests();
    EXPECT_EQ(requests.size(), 8u);
    EXPECT_EQ(sendings_of(requests, 5), 4);
    EXPECT_TRUE(file_exists("tmp.hex"));
    EXPECT_EQ(read_file("tmp.hex"), "");
}

TEST_F(Download, NoAnswerIsRepeatedAndReported) {
    start({fault(FaultKind::silent, 1, 4)});
    pc::machine::end_keys();
    EXPECT_EQ(HEXA_MODE(), 0);
    EXPECT_EQ(sim->requests().size(), 4u);
    bool reported = false;
    for (int r = 0; r < 25; ++r) reported |= row_text(r).substr(0, 15) == "NO ANSWER ERROR";
    EXPECT_TRUE(reported);
    EXPECT_EQ(row_text(13).substr(10, 19), "NO CONNECTION ERROR");
}

TEST_F(Download, EscWhileWaitingCancelsAtOnce) {
    start({fault(FaultKind::silent, 3, 0)}, clock_mode::manual);
    std::thread user([this] {
        eventually([this] { return sim->requests().size() >= 3; });
        pc::machine::push_key(0x1E, 'a');  // other keys change nothing
        pc::machine::push_key(0x01, 27);
    });
    EXPECT_EQ(HEXA_MODE(), 0);
    user.join();
    EXPECT_EQ(sim->requests().size(), 3u);
    EXPECT_EQ(read_file("tmp.hex"), "");
    EXPECT_NE(row_text(13).substr(10, 19), "NO CONNECTION ERROR");
}

TEST_F(Download, ImageFileThatCannotBeCreated) {
    ASSERT_EQ(mkdir("tmp.hex", 0755), 0);
    start();
    pc::machine::end_keys();
    EXPECT_EQ(HEXA_MODE(), 0);
    EXPECT_EQ(row_text(20).substr(8, 43), "!!  ERROR MESSAGE : Cannot open input file.");
    EXPECT_EQ(row_text(21).substr(10, 44), "                  Press any key to continue.");
    EXPECT_EQ(attribute(20, 8), static_cast<uint8_t>(CR));
    EXPECT_EQ(attribute(20, 10), static_cast<uint8_t>(CN));
    EXPECT_EQ(attribute(21, 53), static_cast<uint8_t>(CN));
    expect_file_error("tmp.hex: Is a directory");
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(Download, ImageFileThatCannotBeWrittenIsNoSuccess) {
    ASSERT_EQ(symlink("/dev/full", "tmp.hex"), 0);
    start();
    pc::machine::end_keys();
    EXPECT_EQ(HEXA_MODE(), 0);
    EXPECT_EQ(sim->requests().size(), static_cast<size_t>(REQUEST_COUNT));
    expect_file_error("tmp.hex: No space left on device");
    EXPECT_NE(row_text(13).substr(10, 24), "DOWNLOADING successfully");
}

TEST_F(Download, ReportInAMissingDirectoryIsNamedAndNotCreated) {
    start();
    pc::machine::end_keys();
    EXPECT_EQ(create_report("missing/report.txt"), 0);
    expect_file_error("missing/report.txt: No such file or directory");
    EXPECT_FALSE(file_exists("missing"));
}

TEST_F(Download, ReportThatNamesTheImageIsRefusedBeforeAnythingIsTouched) {
    start();
    pc::machine::end_keys();
    ASSERT_EQ(mkdir("sub", 0755), 0);
    for (const std::string name : {"tmp.hex", "./tmp.hex", "sub/../tmp.hex"}) {
        EXPECT_EQ(create_report(name.c_str()), 0) << name;
        expect_file_error(name + ": Is the memory image;");
        EXPECT_FALSE(file_exists("tmp.hex")) << name;
    }
    EXPECT_EQ(create_report(dir.file("tmp.hex").c_str()), 0);
    EXPECT_NE(row_text(22).find("/tmp.hex: Is the memory image;"), std::string::npos) << row_text(22);
    {
        std::FILE* f = std::fopen("tmp.hex", "wb");
        std::fputs("an earlier image", f);
        std::fclose(f);
    }
    ASSERT_EQ(link("tmp.hex", "hard.txt"), 0);
    ASSERT_EQ(symlink("tmp.hex", "soft.txt"), 0);
    for (const std::string name : {"tmp.hex", "hard.txt", "soft.txt"}) {
        EXPECT_EQ(create_report(name.c_str()), 0) << name;
        expect_file_error(name + ": Is the memory image;");
        EXPECT_EQ(read_file("tmp.hex"), "an earlier image") << name;
    }
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(Download, ReportRunNamesTheFileThatFailed) {
    start();
    pc::machine::end_keys();
    EXPECT_EQ(DISP_FILE("report.txt"), 0);
    expect_file_error("tmp.hex: No such file or directory");
    {
        std::FILE* f = std::fopen("tmp.hex", "wb");
        std::fclose(f);
    }
    ASSERT_EQ(mkdir("report", 0755), 0);
    EXPECT_EQ(DISP_FILE("report"), 0);
    expect_file_error("report: Is a directory");
    EXPECT_EQ(DISP_FILE("/dev/full"), 0);
    expect_file_error("/dev/full: No space left on device");
}

TEST(PortFault, NamesTheDeviceOnTheScreen) {
    machine_scope machine(test_settings(clock_mode::manual, "/nonexistent/qv-tty"));
    set_video_ram();
    cls();
    initial();
    comm_port = 0;
    SET_PORT();
    const char* fault = port_fault();
    ASSERT_NE(fault, nullptr);
    EXPECT_NE(std::string(fault).find("/nonexistent/qv-tty"), std::string::npos);
    show_error(fault);
    EXPECT_EQ(row_text(20).substr(8, 20), "!!  ERROR MESSAGE : ");
    EXPECT_EQ(attribute(20, 8), static_cast<uint8_t>(CR));
    EXPECT_EQ(attribute(20, 10), static_cast<uint8_t>(CN));
    std::string shown;
    int press_row = -1;
    for (int r = 20; r < 25; ++r) {
        shown += row_text(r).substr(28) + " ";
        if (row_text(r).find("Press any key to continue.") != std::string::npos) press_row = r;
    }
    EXPECT_NE(shown.find("/nonexistent/qv-tty"), std::string::npos);
    EXPECT_GT(press_row, 20);
}

// A long device name and settings file: the message begins higher and is shown whole.
TEST(PortFault, ALongMessageIsShownWhole) {
    machine_scope machine(test_settings(clock_mode::manual));
    set_video_ram();
    cls();
    const std::string message =
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 (COM1, from "
        "/home/technician/.config/qv/ports.conf:12): open failed: permission denied; the user must be in the "
        "dialout group";
    show_error(message.c_str());
    int first = -1;
    for (int r = 0; r < 25 && first < 0; ++r)
        if (row_text(r).substr(8, 20) == "!!  ERROR MESSAGE : ") first = r;
    ASSERT_GT(first, 11);  // below the download's status lines
    EXPECT_LT(first, 20);
    std::string shown;
    for (int r = first; r < 24; ++r) {
        const std::string text = row_text(r).substr(28);
        shown += text.substr(0, text.find_last_not_of(' ') + 1);
        if (text.back() == ' ') shown += ' ';
    }
    EXPECT_EQ(shown.find(message), 0u) << shown;
    EXPECT_NE(row_text(24).find("Press any key to continue."), std::string::npos);
}

}  // namespace
