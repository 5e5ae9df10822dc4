// Whole downloader runs, in a child process: start-up, download, report run,
// shutdown and the exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/download_rig.h"
#include "support/rig.h"
#include "support/simulation.h"

int downloader_main(int argc, char* argv[]);

namespace {

using pabx_sim::FaultKind;
using pc::machine::clock_mode;
using namespace std::chrono_literals;

// The downloader in a process of its own: args are COM1's device, the clock
// ("real" or "skip_idle"), the number of ESC presses and the command line;
// keys at an end after the ESC presses.
int downloader_child(const std::vector<std::string>& args) {
    pc::machine::configure(test_settings(args[1] == "real" ? clock_mode::real : clock_mode::skip_idle, args[0]));
    for (int k = std::stoi(args[2]); k > 0; --k) pc::machine::push_key(0x01, 27);
    pc::machine::end_keys();
    std::vector<std::string> words(args.begin() + 3, args.end());
    std::vector<char*> argv;
    for (auto& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);
    return downloader_main(static_cast<int>(words.size()), argv.data());
}

const bool registered = register_child("downloader", downloader_child);

std::string open_files_record;  // where record_open_files writes

// At exit, after the downloader's shutdown and before the run time closes what
// is left: the files of the current folder (and /dev/full) still open, one a line.
void record_open_files() {
    const std::string here = std::filesystem::current_path().string() + "/";
    std::string open_files;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        if (!ec && (target.rfind(here, 0) == 0 || target == "/dev/full")) open_files += target + "\n";
    }
    const int out = open(open_files_record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0 && write(out, open_files.data(), open_files.size()) >= 0) close(out);
}

// As "downloader", with args[0] the file where record_open_files goes.
int downloader_with_open_files(const std::vector<std::string>& args) {
    open_files_record = args[0];
    std::atexit(record_open_files);
    return downloader_child(std::vector<std::string>(args.begin() + 1, args.end()));
}

const bool registered_open_files = register_child("downloader with open files", downloader_with_open_files);

// Runs the downloader with `args` in a child, its COM1 on `com1`, keys at an
// end after `esc` ESC presses; as the child `child`, which takes `first` before that.
int run(std::vector<std::string> args, const std::string& com1, clock_mode clock = clock_mode::skip_idle,
        int esc = 0, const char* child = "downloader", const std::vector<std::string>& first = {}) {
    args.insert(args.begin(), {com1, clock == clock_mode::real ? "real" : "skip_idle", std::to_string(esc)});
    args.insert(args.begin(), first.begin(), first.end());
    return run_child(child, args);
}

std::unique_ptr<pabx_sim::Simulator> simulator(std::vector<pabx_sim::Fault> faults = {}) {
    pabx_sim::Options options;
    options.faults = std::move(faults);
    return std::make_unique<pabx_sim::Simulator>(pabx_sim::Image::from_seed(built_model(), 5), options);
}

bool empty_dir(const std::string& path) {
    return std::filesystem::is_empty(path);
}

class Run : public ::testing::Test {
protected:
    temp_dir dir;
};

TEST_F(Run, WrongArgumentCountEndsAtOnceAndTouchesNothing) {
    auto sim = simulator();
    EXPECT_EQ(run({"qv"}, sim->device()), 2);
    EXPECT_EQ(run({"qv", "0"}, sim->device()), 2);
    EXPECT_EQ(run({"qv", "0", "report.txt", "extra"}, sim->device()), 2);
    EXPECT_TRUE(empty_dir(dir.path()));
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_EQ(sim->bytes_received(), 0u);
}

TEST_F(Run, SuccessEndsWithStatusZero) {
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "0", "report.txt"}, sim->device()), 0);
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim)));
    const std::string report = read_file("report.txt");
    if (!report.empty()) {
        EXPECT_EQ(report.substr(0, 2), "\r\n");
    }
}

TEST_F(Run, ASecondRunReplacesTheReport) {
    {
        std::FILE* f = std::fopen("report.txt", "w");
        std::fputs("an older report that is longer than nothing\n", f);
        std::fclose(f);
    }
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "0", "report.txt"}, sim->device()), 0);
    EXPECT_EQ(read_file("report.txt").find("older"), std::string::npos);
}

// An earlier report, as the report run writes one: CR LF before every line.
const std::string EARLIER_REPORT = "\r\n   MMC00: an earlier report\r\n   its last line";

void write_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST_F(Run, AnEarlierReportSurvivesEsc) {
    write_file("report.txt", EARLIER_REPORT);
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "0", "report.txt"}, sim->device(), clock_mode::skip_idle, 1), 1);
    EXPECT_EQ(read_file("report.txt"), EARLIER_REPORT);
    EXPECT_EQ(read_file("tmp.hex"), "");
}

TEST_F(Run, AnEarlierReportSurvivesNoConnection) {
    write_file("report.txt", EARLIER_REPORT);
    auto sim = simulator({fault(FaultKind::silent, 0, 0)});
    EXPECT_EQ(run({"qv", "0", "report.txt"}, sim->device()), 1);
    EXPECT_EQ(sim->requests().size(), 4u);
    EXPECT_EQ(read_file("report.txt"), EARLIER_REPORT);
}

TEST_F(Run, ANewReportNameAfterEscIsAnEmptyFile) {
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "0", "new.txt"}, sim->device(), clock_mode::skip_idle, 1), 1);
    EXPECT_TRUE(file_exists("new.txt"));
    EXPECT_EQ(read_file("new.txt"), "");
}

// Every name that reaches the image file, directly or through a link, on a
// first run (no image yet) and beside an earlier image: refused before
// anything is sent, and no image made or overwritten.
TEST_F(Run, AReportNamedLikeTheImageIsRefusedAndNothingIsSent) {
    const struct {
        const char* report;
        const char* link;  // made first, leading to `target`; none when null
        const char* target;
        bool hard;  // a hard link: only beside an earlier image
    } cases[] = {
        {"tmp.hex", nullptr, nullptr, false},
        {"./tmp.hex", nullptr, nullptr, false},
        {"here/tmp.hex", "here", ".", false},
        {"r.txt", "r.txt", "tmp.hex", false},
        {"h.txt", "h.txt", "tmp.hex", true},
    };
    const std::string EARLIER_IMAGE = "an earlier image";
    for (const auto& c : cases) {
        for (const bool first_run : {true, false}) {
            if (first_run && c.hard) continue;
            SCOPED_TRACE(std::string(c.report) + (first_run ? ", first run" : ", beside an earlier image"));
            temp_dir own;
            if (!first_run) write_file("tmp.hex", EARLIER_IMAGE);
            if (c.link) {
                ASSERT_EQ(c.hard ? link(c.target, c.link) : symlink(c.target, c.link), 0);
            }
            auto sim = simulator();
            EXPECT_EQ(run({"qv", "0", c.report}, sim->device()), 1);
            EXPECT_EQ(sim->bytes_received(), 0u);
            if (first_run) {
                EXPECT_FALSE(file_exists("tmp.hex"));
            } else {
                EXPECT_EQ(read_file("tmp.hex"), EARLIER_IMAGE);
            }
        }
    }
}

TEST_F(Run, PortWordThatIsNoNumberSelectsCom1) {
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "A", "report.txt"}, sim->device()), 0);
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim)));
}

TEST_F(Run, ReportFileInAMissingDirectory) {
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "0", "missing/report.txt"}, sim->device()), 1);
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_FALSE(file_exists("tmp.hex"));
    EXPECT_FALSE(file_exists("missing"));
}

TEST_F(Run, NoConnectionLeavesBothFilesEmpty) {
    auto sim = simulator({fault(FaultKind::silent, 0, 0)});
    EXPECT_EQ(run({"qv", "0", "report.txt"}, sim->device()), 1);
    EXPECT_EQ(sim->requests().size(), 4u);
    EXPECT_TRUE(file_exists("report.txt"));
    EXPECT_EQ(read_file("report.txt"), "");
    EXPECT_TRUE(file_exists("tmp.hex"));
    EXPECT_EQ(read_file("tmp.hex"), "");
}

TEST_F(Run, ImageThatCannotBeWrittenSkipsTheReport) {
    ASSERT_EQ(symlink("/dev/full", "tmp.hex"), 0);
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "0", "report.txt"}, sim->device()), 1);
    EXPECT_EQ(read_file("report.txt"), "");
}

TEST_F(Run, ReportThatCannotBeWrittenIsNoSuccess) {
    auto first = simulator();
    ASSERT_EQ(run({"qv", "0", "report.txt"}, first->device()), 0);
    ASSERT_FALSE(read_file("report.txt").empty());
    auto sim = simulator();
    EXPECT_EQ(run({"qv", "0", "/dev/full"}, sim->device()), 1);
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim)));
}

// Every stream the run opens is closed by its end, whichever way it ends.
TEST_F(Run, NoFileIsLeftOpenOnAnyWayOut) {
    struct way_out {
        const char* name;
        std::vector<pabx_sim::Fault> faults;
        int esc;
        std::string report;
        const char* image_link;  // tmp.hex made a link to this, if any
        int status;
    } ways[] = {
        {"success", {}, 0, "report.txt", nullptr, 0},
        {"esc", {}, 1, "report.txt", nullptr, 1},
        {"no connection", {fault(FaultKind::silent, 0, 0)}, 0, "report.txt", nullptr, 1},
        {"image not written", {}, 0, "report.txt", "/dev/full", 1},
        {"report not written", {}, 0, "/dev/full", nullptr, 1},
        {"report not created", {}, 0, "missing/report.txt", nullptr, 1},
        {"report named like the image", {}, 0, "./tmp.hex", nullptr, 1},
    };
    const std::string record = ::testing::TempDir() + "qv-open-files-" + std::to_string(getpid());
    for (const way_out& w : ways) {
        const temp_dir run_dir;
        if (w.image_link) {
            ASSERT_EQ(symlink(w.image_link, "tmp.hex"), 0);
        }
        auto sim = simulator(w.faults);
        std::remove(record.c_str());
        EXPECT_EQ(run({"qv", "0", w.report}, sim->device(), clock_mode::skip_idle, w.esc, "downloader with open files",
                      {record}),
                  w.status)
            << w.name;
        EXPECT_TRUE(file_exists(record)) << w.name;
        EXPECT_EQ(read_file(record), "") << w.name;
    }
    std::remove(record.c_str());
}

TEST_F(Run, DeviceThatCannotBeOpenedEndsAtOnce) {
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(run({"qv", "0", "report.txt"}, "/nonexistent/qv-tty", clock_mode::real), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    EXPECT_TRUE(empty_dir(dir.path()));
}

}  // namespace
