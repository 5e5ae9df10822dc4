// The download against the simulated telephone system, in-process with a
// virtual clock, so that time-outs cost no real time.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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
#include "support/simulation.h"

namespace {

using pabx_sim::FaultKind;
using pc::machine::attribute;
using pc::machine::clock_mode;
using pc::machine::row_text;
using namespace std::chrono_literals;

constexpr long ANSWER_TICKS = 364;  // the 20-second answer time
constexpr long DRAIN_TICKS = 37;    // the longest drain before a repetition, 2 s
constexpr long BEHIND_TICKS = 19;   // the quiet second after a late answer put aside
constexpr long FEW_SECONDS = 91;    // 5 s

// Drives the manual clock as time passes on a line that has gone quiet: after
// 20 ms without a byte either way, a tick for every millisecond. An exchange
// that flows moves it not at all, so the ticks a download takes are those of
// its waits for answers that do not come.
class quiet_line_clock {
public:
    explicit quiet_line_clock(const pabx_sim::Simulator& sim) : thread_([this, &sim] { run(sim); }) {}
    ~quiet_line_clock() {
        stop_ = true;
        thread_.join();
    }
    quiet_line_clock(const quiet_line_clock&) = delete;
    quiet_line_clock& operator=(const quiet_line_clock&) = delete;

private:
    void run(const pabx_sim::Simulator& sim) {
        uint64_t seen = 0;
        auto quiet_since = std::chrono::steady_clock::now();
        while (!stop_) {
            const uint64_t bytes = sim.bytes_received() + sim.bytes_sent();
            const auto now = std::chrono::steady_clock::now();
            if (bytes != seen) {
                seen = bytes;
                quiet_since = now;
            } else if (now - quiet_since >= 20ms) {
                pc::machine::advance_clock(1);
            }
            std::this_thread::sleep_for(1ms);
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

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
    // `zero_blocks` (from 1) are zeros in the image, the rest random bytes.
    void start(std::vector<pabx_sim::Fault> faults = {}, clock_mode clock = clock_mode::skip_idle,
               const std::vector<int>& zero_blocks = {}, long baud = 0) {
        pabx_sim::Options options;
        options.faults = std::move(faults);
        options.baud = baud;
        sim = std::make_unique<pabx_sim::Simulator>(
            with_zero_blocks(pabx_sim::Image::from_seed(built_model(), 11), zero_blocks), options);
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

    std::string image() const { return image_of(*sim); }

    // The download on a clock that runs while the line is quiet: its result,
    // and in `ticks` the ticks it took.
    int timed_download(long& ticks) {
        const quiet_line_clock clock(*sim);
        const long began = pc::clock();
        const int result = HEXA_MODE();
        ticks = pc::clock() - began;
        return result;
    }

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

// Faults that make answers late, on a clock that runs while the line is quiet. A held=N
// reply, and every one behind it, goes out only when N more requests have
// come: late by so many requests whatever the clock, so each case puts the
// late answers into the waits where answers that many seconds late land on a
// line at 9600 bd. Each case costs its time-outs, and little more.
struct late_case {
    const char* name;
    std::vector<const char*> faults;  // as for pabx-sim --fault
    std::vector<int> zero_blocks;     // blocks (from 1) that the image holds as zeros
    int time_outs;
    int sent_again;  // requests sent again after a late answer put aside and a quiet second
    friend void PrintTo(const late_case& c, std::ostream* os) { *os << c.name; }
};

class LateAnswers : public Download, public ::testing::WithParamInterface<late_case> {};

TEST_P(LateAnswers, ImageStaysExactAndEachTimeOutCostsItsAnswerTime) {
    start(parsed_faults(GetParam().faults), clock_mode::manual, GetParam().zero_blocks);
    pc::machine::end_keys();
    long ticks = 0;
    ASSERT_EQ(timed_download(ticks), 1);
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image()));
    EXPECT_EQ(without_repeats(sim->requests()), clean_requests(built_model()));
    const int time_outs = GetParam().time_outs, sent_again = GetParam().sent_again;
    EXPECT_GE(ticks, time_outs * ANSWER_TICKS + sent_again * BEHIND_TICKS);
    EXPECT_LE(ticks, time_outs * (ANSWER_TICKS + DRAIN_TICKS) + sent_again * (BEHIND_TICKS + DRAIN_TICKS) + FEW_SECONDS)
        << ticks / 18.2 << " s";
    RecordProperty("simulated_seconds", std::to_string(ticks / 18.2));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LateAnswers,
    ::testing::Values(
        // Both answers to block 4 late, the first into the wait for the
        // repetition, the second into the next block's wait: 21 to 40 s late.
        late_case{"both_into_the_repetition_and_the_next_block", {"held=1@4x2"}, {}, 1, 0},
        // As on a 9600 bd line at 26, 30 or 39 s: the second, with the next
        // block's own answer behind it, only after the next block's time-out.
        late_case{"late_by_26_to_39_s", {"held=1@4", "held=2@4x2"}, {}, 2, 0},
        // 41 to 60 s late: the first answer into the third sending's wait.
        late_case{"both_into_the_third_sending_and_the_next_block", {"held=2@4x2"}, {}, 2, 0},
        late_case{"late_by_45_to_60_s", {"held=2@4", "held=3@4x2"}, {}, 3, 0},
        late_case{"into_the_last_sending", {"held=3@4x2"}, {}, 3, 0},
        // Requests 4 to 7 each answered 30 s late, the repetitions' answers
        // behind: from block 5 on, a block's first answer is put aside as the
        // late answer of the block before, and its own comes when it is asked again.
        late_case{"four_blocks_in_a_row", {"held=1@4", "held=1@5", "held=1@6", "held=1@7"}, {}, 1, 3},
        // Blocks of equal data: the late answer comes while the next zero block
        // is asked for, or never comes and the next zero block's own answer is
        // put aside for it.
        late_case{"into_a_block_of_equal_data", {"held=1@4x2"}, {4, 5}, 1, 0},
        late_case{"lost_before_a_block_of_equal_data", {"silent@4"}, {4, 5}, 1, 1},
        // An answer that never comes in a run of equal blocks: each later
        // block of the run takes its own answer for that one's, waits a quiet
        // second and asks again.
        late_case{"lost_in_a_run_of_equal_blocks", {"silent@5"}, {4, 5, 6, 7, 8, 9}, 1, 4},
        late_case{"dropped_byte_then_late_answer", {"drop@5", "held=1@5x2"}, {}, 2, 0},
        late_case{"late_answer_short_by_a_byte", {"held=1@5", "drop@5x2"}, {}, 1, 0},
        late_case{"nak_behind_a_late_answer", {"held=1@4", "nak@4x2"}, {}, 1, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Bytes still coming in when a request is to be sent again: at 9600 bd the
// rest of a reply must pass first, or it is read as the start of every answer
// to the repetitions. The download runs until the request after the faults
// goes out, then ESC ends it.
struct line_speed_case {
    const char* name;
    std::vector<const char*> faults;
    int request, sendings;  // how often the request is sent
    int last;               // the download is ended once this request has come
    friend void PrintTo(const line_speed_case& c, std::ostream* os) { *os << c.name; }
};

class AtLineSpeed : public Download, public ::testing::WithParamInterface<line_speed_case> {};

TEST_P(AtLineSpeed, TheRestOfAReplyPassesBeforeTheRepetition) {
    const line_speed_case& c = GetParam();
    start(parsed_faults(c.faults), clock_mode::manual, {}, 9600);
    std::thread user([&] {
        eventually([&] { return without_repeats(sim->requests()).size() >= static_cast<size_t>(c.last); }, 20s);
        pc::machine::push_key(0x01, 27);
    });
    long ticks = 0;
    EXPECT_EQ(timed_download(ticks), 0);
    user.join();
    const auto requests = sim->requests();
    ASSERT_EQ(without_repeats(requests).size(), static_cast<size_t>(c.last));
    EXPECT_EQ(sendings_of(requests, c.request), c.sendings);
    // The blocks before the last request, all of the first area, are placed exactly.
    const size_t placed = 128 * static_cast<size_t>(c.last - 1);
    EXPECT_TRUE(same_bytes(regions_text().substr(0, placed), image().substr(0, placed)));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AtLineSpeed,
    ::testing::Values(
        // 20 bytes of noise after a reply: the next block's first answer is garbled.
        line_speed_case{"noise_after_a_reply", {"add=20@3"}, 4, 2, 5},
        line_speed_case{"late_answers_into_the_next_block", {"held=1@4x2"}, 4, 2, 6}),
    [](const auto& test) { return std::string(test.param.name); });

// No answer at all: four sendings of the block, then "NO CONNECTION ERROR",
// after four answer times and the drains between them.
TEST_F(Download, NoAnswerAtAllEndsAfterFourAnswerTimes) {
    start({fault(FaultKind::silent, 4, 4)}, clock_mode::manual);
    pc::machine::end_keys();
    long ticks = 0;
    EXPECT_EQ(timed_download(ticks), 0);
    EXPECT_EQ(sendings_of(sim->requests(), 4), 4);
    EXPECT_EQ(row_text(13).substr(10, 19), "NO CONNECTION ERROR");
    EXPECT_GE(ticks, 4 * ANSWER_TICKS);
    EXPECT_LE(ticks, 4 * ANSWER_TICKS + 3 * DRAIN_TICKS + FEW_SECONDS) << ticks / 18.2 << " s";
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
