/*
 * Turns elapsed monotonic time into timer ticks, or returns a hand-moved counter in the other
 * modes.
 */
#include "platform/ticks.h"

namespace pc::hw {

namespace {
// The PC timer: 1193180 Hz divided by 65536.
constexpr int64_t timer_hz = 1193180, ticks_divisor = 65536;
}

void ticks::start(machine::clock_mode mode) {
    mode_ = mode;
    start_ = std::chrono::steady_clock::now();
    manual_ = 0;
}

uint32_t ticks::at(std::chrono::steady_clock::time_point t) const {
    if (mode_ != machine::clock_mode::real) return manual_.load();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t - start_);
    // Multiplying nanoseconds directly would overflow 64 bits after about two hours. One second
    // gives 18 ticks.
    return uint32_t(ns.count() / 1000 * timer_hz / ticks_divisor / 1000000);
}

std::chrono::nanoseconds ticks::until_next() const {
    // The extra microsecond passes the rounded-down boundary: tick 1 is due at 54926, since 54925
    // still yields 0.
    int64_t next_us = (int64_t(now()) + 1) * ticks_divisor * 1000000 / timer_hz + 1;
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::microseconds(next_us) - std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed);
}

}  // namespace pc::hw
