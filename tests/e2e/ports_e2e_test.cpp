// The downloader finds its serial device through the port settings files, as
// from a desktop menu where no QV_COM1 is set.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "simulator.h"
#include "support/rig.h"
#include "support/simulation.h"
#include "support/spawn.h"

namespace {

using namespace pabx_sim;
using namespace std::chrono_literals;

const Model MODEL = *parse_model(QV_SIM_MODEL);

class Ports : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::filesystem::exists("/etc/qv/ports.conf"))
            GTEST_SKIP() << "/etc/qv/ports.conf is installed here; these runs would read it";
        unsetenv("QV_COM1");
        unsetenv("QV_COM2");
        char pattern[] = "/tmp/qv-home-XXXXXX";
        home_ = mkdtemp(pattern);
        options_.idle = 60s;
        sim_ = std::make_unique<Simulator>(Image::from_seed(MODEL, 7), options_);
    }
    void TearDown() override {
        if (!home_.empty()) std::filesystem::remove_all(home_);
    }
    std::string settings_file(const std::string& text) {
        const std::string path = home_ + "/.config/qv/ports.conf";
        std::filesystem::create_directories(home_ + "/.config/qv");
        std::ofstream(path) << text;
        return path;
    }
    program_run run(std::vector<std::string> env = {}) {
        env.push_back("HOME=" + home_);
        env.push_back("XDG_CONFIG_HOME=");  // empty: the file under HOME
        return run_program(QV_PROGRAM, {"0", "report.txt"}, env);
    }

    temp_dir dir;  // the current directory, where the run writes
    std::string home_;
    Options options_;
    std::unique_ptr<Simulator> sim_;
};

TEST_F(Ports, TheSettingsFileNamesTheDevice) {
    settings_file("# the simulator\nCOM1=" + sim_->device() + "\n");
    const auto r = run();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim_)));
}

TEST_F(Ports, TheVariableOverridesTheFile) {
    const std::string file = settings_file("COM1=/nonexistent/qv-com1\n");
    const auto from_file = run();
    EXPECT_EQ(from_file.status, 1);
    EXPECT_NE(one_line(from_file.output)
                  .find("/nonexistent/qv-com1 (COM1, from " + file + ":1): open failed: no such device"),
              std::string::npos)
        << from_file.output;
    EXPECT_TRUE(sim_->requests().empty());

    const auto from_variable = run({"QV_COM1=" + sim_->device()});
    EXPECT_EQ(from_variable.status, 0) << from_variable.output;
    EXPECT_TRUE(same_bytes(read_file("tmp.hex"), image_of(*sim_)));
}

TEST_F(Ports, ABadLineStopsTheRunBeforeAnythingIsWritten) {
    const std::string file = settings_file("COM1=" + sim_->device() + "\n\nCOM3=/dev/ttyUSB0\n");
    const auto r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(one_line(r.output).find(file + ":3: unknown port \"COM3\"; expected COM1=device or COM2=device, a "
                                             "blank line or a # comment"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(sim_->requests().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
