// The BIOS tick count: 18.2 ticks per second from the monotonic clock, or moved by hand.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/machine.h"

namespace pc::hw {

class ticks {
public:
    void start(machine::clock_mode mode);
    machine::clock_mode mode() const { return mode_; }
    // Ticks since the start, now or at a moment of the monotonic clock.
    uint32_t now() const { return at(std::chrono::steady_clock::now()); }
    uint32_t at(std::chrono::steady_clock::time_point t) const;
    void advance(long n) { manual_.fetch_add(uint32_t(n)); }
    // Time until the next tick of the real clock.
    std::chrono::nanoseconds until_next() const;

private:
    machine::clock_mode mode_ = machine::clock_mode::real;
    std::chrono::steady_clock::time_point start_{};
    std::atomic<uint32_t> manual_{0};
};

}  // namespace pc::hw
