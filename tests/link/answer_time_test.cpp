// The 20-second answer time, tick by tick on a virtual clock: a request that
// gets no answer is sent again only when 364 ticks (20 s at 18.2 ticks a
// second) have passed since it went out and the line has then been quiet for
// half a second (10 ticks), not one tick sooner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "console/sub.h"
#include "link/main.h"
#include "link/rxtx.h"
#include "link/sio.h"
#include "link/var.h"
#include "platform/pc.h"
#include "report/ramtbl2.h"
#include "support/download_rig.h"
#include "support/pty_line.h"
#include "support/rig.h"

namespace {

using pabx_sim::FaultKind;
using pc::machine::clock_mode;
using namespace std::chrono_literals;

constexpr long ANSWER_TICKS = 364;
constexpr long QUIET_TICKS = 10;  // half a second

class AnswerTime : public ::testing::Test {
protected:
    temp_dir dir;
    std::unique_ptr<pabx_sim::Simulator> sim;
    std::unique_ptr<machine_scope> machine;

    void SetUp() override {
        pabx_sim::Options options;
        options.faults = {fault(FaultKind::silent, 2)};  // the first sending of request 2 gets no answer
        sim = std::make_unique<pabx_sim::Simulator>(pabx_sim::Image::from_seed(built_model(), 11), options);
        machine = std::make_unique<machine_scope>(test_settings(clock_mode::manual, sim->device()));
        for (const backup_area& area : BACKUP_AREAS) std::memset(area.start, 0, area.size);
        start_up("0");
        ASSERT_EQ(port_fault(), nullptr);
    }

    void TearDown() override {
        set_vector();
        if (ram_fp != nullptr) std::fclose(ram_fp);
        ram_fp = nullptr;
        flag_send = 0;
        machine.reset();
        sim.reset();
    }
};

TEST_F(AnswerTime, NoRepetitionBeforeTheAnswerTimeAndAQuietHalfSecond) {
    std::size_t before = 0;
    bool again = false;
    std::thread clock([&] {
        eventually([&] { return sim->requests().size() >= 2; });
        pc::machine::advance_clock(ANSWER_TICKS - 1);
        std::this_thread::sleep_for(200ms);  // a time-out due now would start the quiet half second
        pc::machine::advance_clock(QUIET_TICKS);
        std::this_thread::sleep_for(200ms);  // time enough to send again, were it due
        before = sim->requests().size();
        for (int tick = 0; tick < 4 * QUIET_TICKS && !again; ++tick) {
            pc::machine::advance_clock(1);
            again = eventually([&] { return sim->requests().size() >= 3; }, 100ms);
        }
        pc::machine::push_key(0x01, 27);  // ESC: the download ends there
    });
    EXPECT_EQ(HEXA_MODE(), 0);
    clock.join();
    EXPECT_EQ(before, 2u);
    EXPECT_TRUE(again);
    EXPECT_EQ(sendings_of(sim->requests(), 2), 2);
}

}  // namespace
