#include "faults.h"

#include <charconv>

namespace pabx_sim {
namespace {

struct KindName {
    std::string_view name;
    FaultKind kind;
    bool takes_amount;
    int default_amount;  // -1: the amount must be given
};

constexpr KindName kinds[] = {
    {"nak", FaultKind::nak, false, 0},
    {"silent", FaultKind::silent, false, 0},
    {"late", FaultKind::late, true, -1},
    {"bad-checksum", FaultKind::bad_checksum, false, 0},
    {"drop", FaultKind::drop, true, 1},
    {"add", FaultKind::add, true, 1},
    {"late-twice", FaultKind::late_twice, false, 0},
    {"held", FaultKind::held, true, -1},
};

// A count of 1 or more, or "all" (0) where `all_allowed`.
std::optional<int> parse_count(std::string_view s, bool all_allowed) {
    if (all_allowed && s == "all") return 0;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 1) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Fault> parse_fault(std::string_view text, std::string& error) {
    std::string_view what = text.substr(0, text.find('@'));
    std::string_view when = what.size() < text.size() ? text.substr(what.size() + 1) : "all";
    std::string_view name = what.substr(0, what.find('='));
    std::optional<std::string_view> amount;
    if (name.size() < what.size()) amount = what.substr(name.size() + 1);

    const KindName* kind = nullptr;
    for (const KindName& k : kinds)
        if (k.name == name) kind = &k;
    if (!kind) {
        error = "unknown fault \"" + std::string(name) +
                "\" (nak, silent, late=MS, bad-checksum, drop[=N], add[=N], late-twice, held=N)";
        return std::nullopt;
    }
    Fault f{kind->kind};
    if (amount && !kind->takes_amount) {
        error = "fault " + std::string(name) + " takes no amount";
        return std::nullopt;
    }
    if (kind->takes_amount) {
        std::optional<int> v = amount ? parse_count(*amount, false) : std::nullopt;
        if (!amount && kind->default_amount > 0) v = kind->default_amount;
        if (!v) {
            error = "fault " + std::string(name) + " needs " +
                    (kind->kind == FaultKind::late   ? "a delay in milliseconds (late=MS)"
                     : kind->kind == FaultKind::held ? "a number of requests of 1 or more (held=N)"
                                                     : "a byte count of 1 or more");
            return std::nullopt;
        }
        f.amount = *v;
    }

    std::string_view req = when.substr(0, when.find('x'));
    std::optional<int> request = parse_count(req, true);
    std::optional<int> sendings = request && *request == 0 ? 0 : 1;
    if (req.size() < when.size()) sendings = parse_count(when.substr(req.size() + 1), true);
    if (!request || !sendings) {
        error = "cannot read \"@" + std::string(when) +
                "\": give K, KxN, Kxall, all or allxN (K, N counted from 1)";
        return std::nullopt;
    }
    f.request = *request;
    f.sendings = *sendings;
    return f;
}

const char* name_of(FaultKind kind) {
    for (const KindName& k : kinds)
        if (k.kind == kind) return k.name.data();
    return "?";
}

const Fault* fault_for(const std::vector<Fault>& faults, int request_number, int sending) {
    for (const Fault& f : faults)
        if (f.hits(request_number, sending)) return &f;
    return nullptr;
}

}  // namespace pabx_sim
