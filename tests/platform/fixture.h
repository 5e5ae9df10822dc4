// A machine booted for a test (with test_settings) and powered off after it.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/machine.h"
#include "platform/pc.h"
#include "support/pty_line.h"
#include "support/rig.h"

class machine_test : public ::testing::Test {
protected:
    void boot(const pc::machine::settings& s) { pc::machine::configure(s); }
    void TearDown() override { pc::machine::power_off(); }

    // Polls the keyboard until `done`, at most `polls` times (skip_idle: about 1 ms each).
    static bool poll_until(const std::function<bool()>& done, int polls = 3000) {
        for (int i = 0; i < polls; ++i) {
            if (done()) return true;
            pc::kbhit();
        }
        return done();
    }
};
