/*
 * Turns a text list of fault chances into settings and applies randomly drawn faults to finished
 * replies. FaultDraw owns the generator, so results depend on the seed and on the sequence of
 * apply calls. The draws come first and the changes to the reply after them, in a fixed order that
 * lets several faults combine.
 */
#include "random_faults.h"

#include <charconv>

#include "protocol.h"

namespace pabx_sim {
namespace {

constexpr RandomKind ALL[] = {RandomKind::nak,  RandomKind::bad_checksum, RandomKind::flip,
                              RandomKind::count, RandomKind::add,         RandomKind::drop,
                              RandomKind::late_twice, RandomKind::held};

}  // namespace

const char* name_of(RandomKind kind) {
    switch (kind) {
    case RandomKind::nak: return "nak";
    case RandomKind::bad_checksum: return "bad-checksum";
    case RandomKind::flip: return "flip";
    case RandomKind::count: return "count";
    case RandomKind::add: return "add";
    case RandomKind::drop: return "drop";
    case RandomKind::late_twice: return "late-twice";
    case RandomKind::held: return "held";
    }
    return "?";
}

bool RandomFaults::any() const {
    for (double p : percent)
        if (p > 0) return true;
    return false;
}

std::optional<RandomFaults> parse_random_faults(std::string_view text, std::string& error) {
    RandomFaults f;
    // Goes on as long as a comma was found, so "nak=5," still yields an empty last item, which is
    // refused as an unknown fault. An empty text skips the loop and leaves all chances at 0; a
    // kind named twice keeps its last value.
    for (bool more = !text.empty(); more;) {
        const std::size_t comma = text.find(',');
        more = comma != std::string_view::npos;
        std::string_view item = text.substr(0, comma);
        text.remove_prefix(more ? comma + 1 : text.size());
        std::string_view name = item.substr(0, item.find('='));
        const RandomKind* kind = nullptr;
        for (const RandomKind& k : ALL)
            if (name == name_of(k)) kind = &k;
        if (!kind) {
            error = "unknown fault \"" + std::string(name) +
                    "\" (nak, bad-checksum, flip, count, add, drop, late-twice, held)";
            return std::nullopt;
        }
        // Stays at -1, and so fails the range check, when the item has no "=" or its number is
        // followed by other characters.
        double p = -1;
        if (name.size() < item.size()) {
            std::string_view v = item.substr(name.size() + 1);
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), p);
            if (ec != std::errc() || end != v.data() + v.size()) p = -1;
        }
        // Written as a negation so that NaN, which from_chars accepts, is refused too.
        if (!(p >= 0 && p <= 100)) {
            error = "fault " + std::string(name) + " needs a chance in percent, 0 to 100 (" +
                    std::string(name) + "=PERCENT)";
            return std::nullopt;
        }
        f.percent[int(*kind)] = p;
    }
    return f;
}

bool FaultDraw::hits(RandomKind kind) {
    // Every kind draws on every sending, so one chance never shifts another's draws.
    const double roll = std::uniform_real_distribution<double>(0, 100)(rng_);
    // The roll is at least 0 and below 100, so a chance of 0 never hits and 100 always does.
    return roll < faults_.percent[int(kind)];
}

std::vector<RandomKind> FaultDraw::apply(std::vector<uint8_t>& reply, bool& held, int& queued) {
    bool hit[RANDOM_KIND_COUNT] = {};
    for (RandomKind k : ALL)
        if (k != RandomKind::held) hit[int(k)] = hits(k);
    // Drawn even if no fault uses them, so hits do not alter the sequence. delta is 1 to 255, so
    // adding it modulo 256 always changes the count byte.
    const uint32_t where = below(1u << 24), delta = below(255) + 1, extra = below(3) + 1;
    // held draws last and only when it has a chance: without it, a seed gives
    // the faults it gave before held was there.
    uint32_t requests = 0;
    if (faults_.percent[int(RandomKind::held)] > 0) {
        hit[int(RandomKind::held)] = hits(RandomKind::held);
        requests = below(3) + 1;
    }
    held = false;
    queued = 0;
    std::vector<RandomKind> applied;
    // A NAK replaces the whole reply, so the other faults drawn are dropped.
    if (hit[int(RandomKind::nak)]) {
        reply = {NAK};
        return {RandomKind::nak};
    }
    // Needs a reply with at least its three framing bytes, or the unsigned subtraction wraps.
    const std::size_t data = reply.size() - 3;
    if (hit[int(RandomKind::flip)] && data > 0) {
        // With where = 21 and 4 data bytes, 21 / 8 % 4 = 2 picks reply[4], and 21 % 8 = 5 picks
        // its bit 5.
        reply[2 + where / 8 % data] ^= uint8_t(1u << (where % 8));
        applied.push_back(RandomKind::flip);
    }
    if (hit[int(RandomKind::count)]) {
        reply[1] = uint8_t(reply[1] + delta);
        applied.push_back(RandomKind::count);
    }
    // Must come before drop and add, while the last byte is still the checksum.
    if (hit[int(RandomKind::bad_checksum)]) {
        reply.back() += 1;
        applied.push_back(RandomKind::bad_checksum);
    }
    if (hit[int(RandomKind::drop)]) {
        reply.erase(reply.begin() + where % reply.size());
        applied.push_back(RandomKind::drop);
    }
    if (hit[int(RandomKind::add)]) {
        reply.insert(reply.end(), extra, 0xFF);
        applied.push_back(RandomKind::add);
    }
    // A reply can wait in one way only, so held wins over late_twice.
    if (hit[int(RandomKind::held)]) {
        queued = int(requests);
        applied.push_back(RandomKind::held);
    } else if (hit[int(RandomKind::late_twice)]) {
        held = true;
        applied.push_back(RandomKind::late_twice);
    }
    return applied;
}

std::string names_of(const std::vector<RandomKind>& kinds) {
    if (kinds.empty()) return "-";
    std::string s;
    for (RandomKind k : kinds) s += (s.empty() ? "" : ",") + std::string(name_of(k));
    return s;
}

}  // namespace pabx_sim
