#include "random_faults.h"

#include <gtest/gtest.h>

#include "protocol.h"

namespace pabx_sim {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ParseRandomFaults, ChancesByKind) {
    std::string error;
    std::optional<RandomFaults> f = parse_random_faults("nak=5,flip=2.5,late-twice=0.5,drop=100", error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->percent[int(RandomKind::nak)], 5);
    EXPECT_EQ(f->percent[int(RandomKind::flip)], 2.5);
    EXPECT_EQ(f->percent[int(RandomKind::late_twice)], 0.5);
    EXPECT_EQ(f->percent[int(RandomKind::drop)], 100);
    EXPECT_EQ(f->percent[int(RandomKind::count)], 0);
    EXPECT_TRUE(f->any());
    EXPECT_FALSE(parse_random_faults("", error)->any());

    for (const char* bad : {"noise=1", "nak", "nak=", "nak=x", "nak=101", "nak=-1", "nak=5,"}) {
        EXPECT_FALSE(parse_random_faults(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

// What one kind at a chance of 100 % does to a reply.
TEST(FaultDraw, EachKindDoesWhatItSays) {
    const Bytes block{0x10, 0x20, 0x30, 0x40};
    const Bytes good = make_reply(block);
    struct Case {
        const char* faults;
        bool (*holds)(const Bytes& good, const Bytes& got);
        bool held;
        int queued_at_most;  // requests the reply waits for: 1 to this; 0: none
    } cases[] = {
        {"nak=100", [](const Bytes&, const Bytes& got) { return got == Bytes{NAK}; }, false, 0},
        {"bad-checksum=100",
         [](const Bytes& g, const Bytes& got) {
             return Bytes(got.begin(), got.end() - 1) == Bytes(g.begin(), g.end() - 1) && got.back() == g.back() + 1;
         },
         false, 0},
        {"flip=100",
         [](const Bytes& g, const Bytes& got) {
             int bits = 0;
             for (std::size_t i = 0; i < g.size(); ++i) bits += __builtin_popcount(g[i] ^ got[i]);
             return got.size() == g.size() && bits == 1 && got[0] == g[0] && got[1] == g[1] && got.back() == g.back();
         },
         false, 0},
        {"count=100",
         [](const Bytes& g, const Bytes& got) {
             return got[1] != g[1] && Bytes(got.begin() + 2, got.end()) == Bytes(g.begin() + 2, g.end());
         },
         false, 0},
        {"add=100",
         [](const Bytes& g, const Bytes& got) {
             return got.size() > g.size() && got.size() <= g.size() + 3 && Bytes(got.begin(), got.begin() + g.size()) == g &&
                    got.back() == 0xFF;
         },
         false, 0},
        {"drop=100", [](const Bytes& g, const Bytes& got) { return got.size() == g.size() - 1; }, false, 0},
        {"late-twice=100", [](const Bytes& g, const Bytes& got) { return got == g; }, true, 0},
        {"held=100", [](const Bytes& g, const Bytes& got) { return got == g; }, false, 3},
    };
    for (const Case& c : cases) {
        std::string error;
        RandomFaults f = *parse_random_faults(c.faults, error);
        for (uint32_t seed = 0; seed < 20; ++seed) {
            f.seed = seed;
            FaultDraw draw(f);
            Bytes reply = good;
            bool held = false;
            int queued = -1;
            const std::vector<RandomKind> applied = draw.apply(reply, held, queued);
            ASSERT_EQ(applied.size(), 1u) << c.faults;
            EXPECT_TRUE(c.holds(good, reply)) << c.faults << " seed " << seed << ": " << hex_line(reply);
            EXPECT_EQ(held, c.held) << c.faults;
            if (c.queued_at_most == 0) {
                EXPECT_EQ(queued, 0) << c.faults;
            } else {
                EXPECT_GE(queued, 1) << c.faults;
                EXPECT_LE(queued, c.queued_at_most) << c.faults;
            }
        }
    }
}

TEST(FaultDraw, TheSameSeedGivesTheSameFaultsAtTheirRates) {
    std::string error;
    RandomFaults f =
        *parse_random_faults("nak=5,bad-checksum=5,flip=2,count=1,add=1,drop=1,late-twice=0.5,held=0.5", error);
    f.seed = 7;
    FaultDraw a(f), b(f);
    int hit[RANDOM_KIND_COUNT] = {};
    const int sendings = 20000;
    for (int k = 0; k < sendings; ++k) {
        Bytes ra = make_reply(Bytes(128, uint8_t(k))), rb = ra;
        bool ha = false, hb = false;
        int qa = 0, qb = 0;
        const auto fa = a.apply(ra, ha, qa), fb = b.apply(rb, hb, qb);
        ASSERT_EQ(fa, fb);
        ASSERT_EQ(ra, rb);
        ASSERT_EQ(qa, qb);
        for (RandomKind kind : fa) ++hit[int(kind)];
    }
    // nak replaces the reply, so the others hit 95 % of their chance; held goes before late-twice.
    const double expect[RANDOM_KIND_COUNT] = {5, 5 * 0.95, 2 * 0.95, 1 * 0.95, 1 * 0.95, 1 * 0.95,
                                              0.5 * 0.95 * 0.995, 0.5 * 0.95};
    for (int k = 0; k < RANDOM_KIND_COUNT; ++k) {
        const double percent = 100.0 * hit[k] / sendings;
        EXPECT_NEAR(percent, expect[k], expect[k] * 0.3 + 0.1) << name_of(RandomKind(k));
    }
}

}  // namespace
}  // namespace pabx_sim
