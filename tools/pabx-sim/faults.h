// Faults the simulated system can be told to make, and which sendings they hit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pabx_sim {

enum class FaultKind {
    nak,           // answer 15h instead of the reply
    silent,        // answer nothing
    late,          // send the reply `amount` milliseconds after the request
    bad_checksum,  // the reply's checksum byte is off by one
    drop,          // leave out the reply's last `amount` bytes
    add,           // send `amount` FFh bytes after the reply
    late_twice,    // hold the reply until the next request arrives, then send it before that one's answer
    held,          // keep the reply, and every later one behind it, until `amount` more requests have
                   // come (a line that buffers); amount 0: until Simulator::release (not for parse_fault)
};

// Requests are numbered from 1 in the order they arrive; a request that arrives
// again unchanged right after itself is another sending of the same request.
struct Fault {
    FaultKind kind;
    int request = 0;   // the request it hits; 0: every request
    int sendings = 0;  // the first n sendings of it; 0: every sending
    int amount = 0;    // late: milliseconds; drop, add: bytes (0 changes nothing); held: requests

    bool hits(int request_number, int sending) const {
        return (request == 0 || request == request_number) && (sendings == 0 || sending <= sendings);
    }
};

// KIND[=AMOUNT][@WHEN]
//   KIND: nak, silent, late=MS, bad-checksum, drop[=N], add[=N], late-twice, held=N
//   WHEN: K (first sending of request K), KxN (its first N sendings), Kxall,
//         all (every sending of every request, the default), allxN.
// On failure: nullopt and `error` says what is wrong.
std::optional<Fault> parse_fault(std::string_view text, std::string& error);

// "nak", "bad-checksum", ... as KIND is written.
const char* name_of(FaultKind kind);

// The first of `faults` that hits this sending, if any.
const Fault* fault_for(const std::vector<Fault>& faults, int request_number, int sending);

}  // namespace pabx_sim
