// Faults drawn at random for every sending, each kind with its own chance,
// from a seed: the same seed and the same requests give the same faults.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace pabx_sim {

enum class RandomKind {
    nak,           // answer 15h instead of the reply
    bad_checksum,  // the checksum byte off by one
    flip,          // one bit of one data byte flipped
    count,         // the count byte changed
    add,           // one to three FFh bytes after the reply
    drop,          // one byte of the reply left out
    late_twice,    // held until the next request arrives, then sent 2 ms before that one's answer
    held,          // held, and every later reply behind it, until one to three more requests have come
};
inline constexpr int RANDOM_KIND_COUNT = 8;

struct RandomFaults {
    // Percent per sending, by RandomKind; all 0: no random faults.
    double percent[RANDOM_KIND_COUNT] = {};
    uint32_t seed = 0;
    bool any() const;
};

// "nak=5,bad-checksum=5,flip=2,count=1,add=1,drop=1,late-twice=0.5,held=0.5" (percent).
// On failure: nullopt and `error` says what is wrong.
std::optional<RandomFaults> parse_random_faults(std::string_view text, std::string& error);

const char* name_of(RandomKind kind);

// What one sending's reply gets; the names of the faults applied, in order.
class FaultDraw {
public:
    explicit FaultDraw(const RandomFaults& faults) : faults_(faults), rng_(faults.seed) {}

    // Changes `reply` (STX, N, data, checksum) as the drawn faults say; sets
    // `held` when the reply is to wait for the next request, `queued` to the
    // requests it and those behind it wait for (0: none). Returns the faults applied.
    std::vector<RandomKind> apply(std::vector<uint8_t>& reply, bool& held, int& queued);

private:
    bool hits(RandomKind kind);
    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
    RandomFaults faults_;
    std::mt19937 rng_;
};

// "nak,flip" or "-" for none.
std::string names_of(const std::vector<RandomKind>& kinds);

}  // namespace pabx_sim
