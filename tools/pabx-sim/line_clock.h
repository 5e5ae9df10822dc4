// Time on the simulated line: CLOCK_MONOTONIC in nanoseconds, and the pacing
// of bytes at a given baud rate.
#pragma once

#include <cstdint>
#include <ctime>

namespace pabx_sim {

using Nanos = int64_t;

inline Nanos monotonic_now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Nanos(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Hands out the moments at which successive bytes have crossed a line of
// `baud` bits per second, 10 bits a byte. A byte that finds the line busy
// follows the one before it; each moment is counted from the start of the
// burst, so rounding never adds up. At baud 0 every byte is there at once.
class LinePacer {
public:
    explicit LinePacer(long baud) : baud_(baud) {}

    // When a byte handed over at `earliest` has crossed the line.
    Nanos next(Nanos earliest) {
        if (baud_ <= 0) return earliest;
        if (earliest > last_) {
            base_ = earliest;
            count_ = 0;
        }
        ++count_;
        last_ = base_ + count_ * 10'000'000'000 / baud_;
        return last_;
    }

private:
    long baud_;
    Nanos base_ = 0, last_ = 0;
    int64_t count_ = 0;
};

}  // namespace pabx_sim
