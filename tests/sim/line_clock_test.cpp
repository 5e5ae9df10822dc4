#include "line_clock.h"

#include <gtest/gtest.h>

namespace pabx_sim {
namespace {

TEST(LinePacer, BytesFollowEachOtherWithoutDrift) {
    LinePacer line(9600);
    const Nanos t0 = 5'000'000'000;
    Nanos last = 0;
    for (int i = 0; i < 41341; ++i) last = line.next(t0);
    // 41341 bytes of 10 bits: 43.0635416 s, rounded once, not once per byte.
    EXPECT_EQ(last - t0, Nanos(41341) * 10'000'000'000 / 9600);
    EXPECT_EQ(line.next(t0 + 1), t0 + Nanos(41342) * 10'000'000'000 / 9600);  // queued behind
}

TEST(LinePacer, IdleLineStartsAFreshBurst) {
    LinePacer line(9600);
    Nanos first = line.next(1'000'000'000);
    EXPECT_EQ(first, 1'000'000'000 + 1'041'666);
    Nanos later = 2'000'000'000;
    EXPECT_EQ(line.next(later), later + 1'041'666);
    EXPECT_EQ(line.next(later), later + 2'083'333);
}

TEST(LinePacer, UnthrottledIsAtOnce) {
    LinePacer line(0);
    EXPECT_EQ(line.next(123), 123);
    EXPECT_EQ(line.next(123), 123);
}

}  // namespace
}  // namespace pabx_sim
