// A machine set up for a test: no terminal, keys only from the test, and
// optionally a pseudo-terminal as COM1 whose other end the test holds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "platform/machine.h"
#include "platform/pc.h"

struct pty_pair {
    int master = -1, slave = -1;
    std::string path;
    pty_pair() {
        char name[128];
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~pty_pair() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    void send(const std::string& bytes) const { ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // What arrives at the master within a second, up to `n` bytes.
    std::string receive(size_t n) const {
        std::string got;
        for (int tries = 0; got.size() < n && tries < 100; ++tries) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[256];
                ssize_t r = read(master, buf, sizeof buf);
                if (r > 0) got.append(buf, size_t(r));
            }
        }
        return got;
    }
};

class machine_test : public ::testing::Test {
protected:
    pc::machine::settings settings_for_test(pc::machine::clock_mode clock) {
        pc::machine::settings s;
        s.com[0] = "/dev/null-qv-com1";
        s.com[1] = "/dev/null-qv-com2";
        s.terminal = false;
        s.keys_from_stdin = false;
        s.clock = clock;
        return s;
    }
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
