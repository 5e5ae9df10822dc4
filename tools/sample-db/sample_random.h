// The seeded choices of a sample database. mt19937's output is fixed by the
// language standard and the choices use nothing else, so a seed gives the
// same database with every compiler and library.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

class sample_random {
public:
    explicit sample_random(std::uint32_t seed) : gen_(seed) {}

    // 0 .. n - 1.
    int below(int n) { return static_cast<int>(gen_() % static_cast<std::uint32_t>(n)); }
    // lo .. hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) { return items[below(static_cast<int>(N))]; }

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[below(i + 1)]);
    }

    // `count` random decimal digits.
    std::string digits(int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>('0' + below(10));
        return s;
    }

private:
    std::mt19937 gen_;
};
