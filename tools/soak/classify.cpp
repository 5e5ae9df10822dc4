#include "classify.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "protocol.h"
#include "transcript.h"

namespace soak {
namespace {

using pabx_sim::Region;

struct Block {
    uint32_t first, last;
    std::size_t offset;  // in the image
    std::size_t size() const { return last - first + 1; }
};

// The blocks of a download without faults, as the image holds them.
std::vector<Block> blocks_of(pabx_sim::Model model) {
    std::vector<Block> all;
    std::size_t offset = 0;
    for (const Region& r : pabx_sim::model_info(model).backup) {
        uint32_t first = r.base;
        for (; r.last() - first > 128; first += 128) all.push_back({first, first + 127, offset + (first - r.base)});
        all.push_back({first, r.last(), offset + (first - r.base)});
        offset += r.size;
    }
    return all;
}

std::string hex4(uint32_t v) {
    char s[16];
    std::snprintf(s, sizeof s, "%04Xh", unsigned(v));
    return s;
}

// Every reply byte in line order, each with the reply it belongs to.
struct Line {
    std::vector<uint8_t> bytes;
    std::vector<int> reply;             // index into replies, per byte
    std::vector<std::size_t> starts;    // where each reply begins
    std::vector<const Exchange*> replies;
    std::vector<std::size_t> reply_at;  // each reply's place in the transcript
    std::map<int, pabx_sim::Request> requests;  // by request number
    std::vector<std::pair<std::size_t, pabx_sim::Request>> asked;  // every sending, with its place
};

Line line_of(const std::vector<Exchange>& transcript) {
    Line l;
    for (std::size_t at = 0; at < transcript.size(); ++at) {
        const Exchange& e = transcript[at];
        if (e.request) {
            pabx_sim::Request r{};
            std::copy_n(e.bytes.begin(), std::min(e.bytes.size(), r.size()), r.begin());
            l.requests[e.number] = r;
            l.asked.emplace_back(at, r);
            continue;
        }
        l.starts.push_back(l.bytes.size());
        l.replies.push_back(&e);
        l.reply_at.push_back(at);
        l.bytes.insert(l.bytes.end(), e.bytes.begin(), e.bytes.end());
        l.reply.insert(l.reply.end(), e.bytes.size(), int(l.replies.size() - 1));
    }
    return l;
}

bool asks_for(const pabx_sim::Request& r, const Block& b) {
    return pabx_sim::first_address(r) == b.first && pabx_sim::last_address(r) == b.last;
}

// Whether `b` was asked for before reply `k` came onto the line.
bool asked_before(const Line& l, int k, const Block& b) {
    for (const auto& [at, r] : l.asked)
        if (at < l.reply_at[k] && asks_for(r, b)) return true;
    return false;
}

bool answers(const Line& l, const Exchange& reply, const Block& b) {
    auto r = l.requests.find(reply.number);
    return r != l.requests.end() && asks_for(r->second, b);
}

// The block a request asks for, if it asks for one.
const Block* block_asked(const std::vector<Block>& blocks, const pabx_sim::Request& r) {
    for (const Block& b : blocks)
        if (asks_for(r, b)) return &b;
    return nullptr;
}

// Where the wrong bytes of block `b` came from and whether the downloader could
// have refused them. `image` is the image the run left, `right` the one served,
// `blocks` the model's.
std::string explain(const Line& l, const Block& b, const std::string& got, const std::string& image,
                    const std::string& right, const std::vector<Block>& blocks, bool& undetectable) {
    undetectable = false;
    const std::size_t n = b.size();
    const std::string name = "block " + hex4(b.first) + "-" + hex4(b.last);
    // The taken window is STX, N, the n bytes, checksum; prefer one that begins
    // a reply to this block's request, then one that begins a reply that came
    // after the block was asked for, then one that begins any reply.
    long best = -1;
    int best_rank = 4;
    for (auto at = l.bytes.begin();
         (at = std::search(at, l.bytes.end(), got.begin(), got.end(),
                           [](uint8_t on_line, char taken) { return on_line == uint8_t(taken); })) != l.bytes.end();
         ++at) {
        const long p = long(at - l.bytes.begin()) - 2;
        if (p < 0 || std::size_t(p) + n + 2 >= l.bytes.size()) continue;
        const bool starts = std::binary_search(l.starts.begin(), l.starts.end(), std::size_t(p));
        const int k = l.reply[p];
        const int rank = !starts ? 3 : answers(l, *l.replies[k], b) ? 0 : asked_before(l, k, b) ? 1 : 2;
        if (rank < best_rank) best = p, best_rank = rank;
    }
    if (best < 0) return name + ": the bytes taken never crossed the line";

    const std::size_t p = std::size_t(best);
    const uint8_t stx = l.bytes[p], count = l.bytes[p + 1], sum = l.bytes[p + 2 + n];
    const uint8_t want = std::accumulate(l.bytes.begin() + p + 2, l.bytes.begin() + p + 2 + n, 0u) & 0xFF;
    std::string faults;
    for (int k = l.reply[p]; k <= l.reply[p + n + 2]; ++k) {
        const Exchange& r = *l.replies[k];
        faults += (faults.empty() ? "" : "; ") + std::string("reply to request ") + std::to_string(r.number) +
                  " sending " + std::to_string(r.sending) + " (faults " + r.faults + ")";
    }
    std::string failed;
    if (stx != pabx_sim::STX) failed = "its first byte is not STX";
    else if (count != n) failed = "its count byte is " + std::to_string(count) + ", not " + std::to_string(n);
    else if (sum != want) failed = "its checksum is wrong";
    if (!failed.empty()) return name + ": taken from " + faults + " although " + failed;
    if (best_rank == 3) return name + ": " + faults + " taken out of step";
    if (best_rank == 0) {
        undetectable = true;
        return name + ": " + faults + " passes STX, count and checksum with wrong data";
    }
    // Another block's answer. The downloader refuses one whose data equal
    // those it placed for that block; it cannot tell a garbled one that passes
    // the checks, or one whose block holds other data (itself taken wrongly),
    // from an answer to the request in hand.
    const auto asked = l.requests.find(l.replies[l.reply[p]]->number);
    const Block* of = asked == l.requests.end() ? nullptr : block_asked(blocks, asked->second);
    if (!of) return name + ": " + faults + ", which answers no block, taken for it";
    const std::string other = "block " + hex4(of->first) + "-" + hex4(of->last);
    if (image.compare(of->offset, of->size(), got) == 0)
        return name + ": " + faults + ", a late answer of " + other + ", whose data were placed, taken for it";
    undetectable = true;
    if (right.compare(of->offset, of->size(), got) != 0)
        return name + ": " + faults + ", a garbled late answer of " + other + ", passes STX, count and checksum";
    return name + ": " + faults + ", a late answer of " + other + ", which holds other data, passes STX, " +
           "count and checksum";
}

bool sent_four_times_last(const std::vector<Exchange>& transcript) {
    int last = 0, sendings = 0;
    for (const Exchange& e : transcript)
        if (e.request && e.number >= last) last = e.number, sendings = e.sending;
    return sendings == 4;
}

}  // namespace

const char* name_of(Class c) {
    switch (c) {
    case Class::exact: return "exact";
    case Class::clean_failure: return "clean failure";
    case Class::undetectable: return "undetectable";
    case Class::defect: return "defect";
    case Class::hang: return "hang";
    case Class::crash: return "crash";
    }
    return "?";
}

bool fails(Class c) { return c == Class::defect || c == Class::hang || c == Class::crash; }

Verdict classify(const Outcome& run, const Expected& expected) {
    if (run.ended == Outcome::Ended::timed_out) return {Class::hang, "still running at the time limit"};
    if (run.ended == Outcome::Ended::signalled)
        return {Class::crash, "ended by signal " + std::to_string(run.status)};
    const std::vector<Exchange> transcript = read_transcript(run.transcript);
    if (run.status == 1) {
        if (!run.image || !run.image->empty() || !run.report || !run.report->empty())
            return {Class::defect, "failure status, but tmp.hex and the report are not both there and empty"};
        if (!sent_four_times_last(transcript))
            return {Class::defect, "failure status, but the last request was not sent four times"};
        return {Class::clean_failure, ""};
    }
    if (run.status != 0) return {Class::defect, "exit status " + std::to_string(run.status)};
    if (!run.image) return {Class::defect, "exit 0 without tmp.hex"};
    if (run.image->size() != expected.image.size())
        return {Class::defect, "tmp.hex holds " + std::to_string(run.image->size()) + " bytes, not " +
                                   std::to_string(expected.image.size())};
    if (*run.image == expected.image) {
        if (run.report && *run.report == expected.report) return {Class::exact, ""};
        return {Class::defect, "the exact image, but not the report of a clean run"};
    }

    const Line line = line_of(transcript);
    const std::vector<Block> blocks = blocks_of(expected.model);
    bool all_undetectable = true;
    std::string detail;
    for (const Block& b : blocks) {
        const std::string got = run.image->substr(b.offset, b.size());
        if (got != expected.image.substr(b.offset, b.size())) {
            bool undetectable = false;
            detail += (detail.empty() ? "" : "\n") +
                      explain(line, b, got, *run.image, expected.image, blocks, undetectable);
            all_undetectable = all_undetectable && undetectable;
        }
    }
    return {all_undetectable ? Class::undetectable : Class::defect, detail};
}

}  // namespace soak
