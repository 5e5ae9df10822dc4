// The downloader in a terminal window too small for its screen: at start (it
// waits to be enlarged, or ends on a key) and during a download (it says so and
// goes on). Run in tmux, whose window the test resizes and whose screen it reads.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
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

// A tmux server of its own with one window running the downloader in the
// current directory; its exit status is kept in a file beside the server's socket.
class tmux_window {
public:
    tmux_window(int columns, int rows, const std::string& com1) {
        char pattern[] = "/tmp/qv-tmux-XXXXXX";
        dir_ = mkdtemp(pattern);
        const std::string config = dir_ + "/tmux.conf";
        std::ofstream(config) << "set -g default-terminal tmux-256color\n";
        // The window stays, with what the program left on it, until the server goes.
        const std::string command = std::string(QV_PROGRAM) + " 0 report.txt; echo $? >" + dir_ + "/status.new && mv " +
                                    dir_ + "/status.new " + dir_ + "/status; exec sleep 600";
        tmux({"-f", config, "new-session", "-d", "-s", "qv", "-x", std::to_string(columns), "-y",
              std::to_string(rows), "-c", std::filesystem::current_path().string(), "-e", "LANG=C.UTF-8", "-e",
              "QV_COM1=" + com1, "-e", "QV_COM2=/nonexistent/qv-com2", command});
    }
    ~tmux_window() {
        tmux({"kill-server"});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string screen() { return tmux({"capture-pane", "-p", "-t", "qv"}).output; }
    // Whether the screen shows `text` within `limit`.
    bool shows(const std::string& text, std::chrono::milliseconds limit = 20s) {
        return eventually([&] { return screen().find(text) != std::string::npos; }, limit, look_interval);
    }
    void resize(int columns, int rows) {
        tmux({"resize-window", "-t", "qv", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    }
    void type(const std::string& key) { tmux({"send-keys", "-t", "qv", key}); }
    // The downloader's exit status once it has ended, or -1 after `limit`.
    int status(std::chrono::milliseconds limit = 60s) {
        const std::string file = dir_ + "/status";
        if (!eventually([&] { return file_exists(file); }, limit, look_interval)) return -1;
        return std::stoi(read_file(file));
    }

private:
    static constexpr auto look_interval = 20ms;  // each look at the screen starts a tmux client
    program_run tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"-S", dir_ + "/socket"});
        return run_program(QV_TMUX, args, {}, {}, 20s);
    }
    std::string dir_;
};

class ScreenSize : public ::testing::Test {
protected:
    void start_simulator(std::vector<Fault> faults = {}) {
        Options options;
        options.faults = std::move(faults);
        options.idle = 60s;
        sim_ = std::make_unique<Simulator>(Image::from_seed(MODEL, 3), options);
    }
    temp_dir dir;
    std::unique_ptr<Simulator> sim_;
};

const char SIZE_AT_START[] = "The screen must be at least 80 columns by 25 rows; this terminal has 80 columns\nby 24 rows.";

TEST_F(ScreenSize, TooSmallAtStartWaitsAndGoesOnOnceEnlarged) {
    start_simulator();
    tmux_window w(80, 24, sim_->device());
    ASSERT_TRUE(w.shows("Enlarge the window to 80 columns by 25 rows to go on, or press a key to end.")) << w.screen();
    EXPECT_NE(w.screen().find(SIZE_AT_START), std::string::npos) << w.screen();
    EXPECT_TRUE(sim_->requests().empty());
    w.resize(80, 25);
    EXPECT_EQ(w.status(), 0) << w.screen();
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim_)));
    EXPECT_TRUE(file_exists("report.txt"));
}

TEST_F(ScreenSize, TooSmallAtStartEndsOnAKeyWithNothingWritten) {
    start_simulator();
    tmux_window w(80, 24, sim_->device());
    ASSERT_TRUE(w.shows("or press a key to end.")) << w.screen();
    w.type("x");
    EXPECT_EQ(w.status(), 1) << w.screen();
    EXPECT_TRUE(w.shows("Undefined mode !\n" + std::string(SIZE_AT_START))) << w.screen();
    EXPECT_TRUE(sim_->requests().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ScreenSize, ShrunkDuringADownloadSaysSoAndTheDownloadStaysExact) {
    start_simulator({Fault{FaultKind::held, 40, 1}});  // the download waits at request 40 until released
    tmux_window w(80, 25, sim_->device());
    ASSERT_TRUE(w.shows("Press ESC key to cancel")) << w.screen();
    w.resize(60, 20);
    EXPECT_TRUE(w.shows("The screen must be at least 80 columns by 25 rows; this\nterminal has 60 columns by 20 rows."))
        << w.screen();
    EXPECT_TRUE(w.shows("The program goes on; enlarge the window to 80 columns by 25\nrows to see its screen."))
        << w.screen();
    EXPECT_EQ(w.screen().find("DOWNLOADING"), std::string::npos);
    w.resize(80, 25);
    EXPECT_TRUE(w.shows("          DOWNLOADING.......\n          Press ESC key to cancel")) << w.screen();
    EXPECT_TRUE(w.shows("Received packet number ==>")) << w.screen();
    EXPECT_EQ(w.screen().find("The screen must be"), std::string::npos);
    sim_->release();
    EXPECT_EQ(w.status(), 0) << w.screen();
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim_)));
    EXPECT_EQ(sim_->requests().size(), 291u);  // no request repeated
}

}  // namespace
