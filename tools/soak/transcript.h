// The simulator's transcript of a download: every request and every reply in
// the order they crossed the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct Exchange {
    bool request = false;  // a request received, else a reply sent
    int number = 0;        // request K (from 1)
    int sending = 0;       // its sending S (from 1)
    std::string faults;    // of a reply: "nak,flip", or "-" for none
    std::vector<uint8_t> bytes;
};

// Reads "> K S HEX" and "< K S FAULTS HEX" lines; throws std::runtime_error
// naming the line that cannot be read.
std::vector<Exchange> read_transcript(const std::string& text);

}  // namespace soak
