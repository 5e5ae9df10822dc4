// What became of one soak run, judged from the outside: the exit, the files it
// left and what crossed the line.
#pragma once

#include <optional>
#include <string>

#include "models.h"

namespace soak {

enum class Class {
    exact,          // exit 0, the image byte for byte and the report of a clean run
    clean_failure,  // failure status, both files empty, the last request sent four times
    undetectable,   // a wrong block from a reply that passes STX, count and checksum: with wrong data,
                    // or a garbled late answer of another block, or one of a block that holds other data
    defect,         // anything else wrong that the downloader could have seen or avoided
    hang,           // still running at the time limit
    crash,          // ended by a signal
};
inline constexpr int CLASS_COUNT = 6;
const char* name_of(Class c);
// Whether a run of this class fails the soak.
bool fails(Class c);

struct Outcome {
    enum class Ended { exited, signalled, timed_out } ended = Ended::exited;
    int status = 0;                        // exit status, or the signal
    std::optional<std::string> image;      // "tmp.hex" as left, absent when not there
    std::optional<std::string> report;     // the report file as left
    std::string transcript;                // the simulator's
};

struct Expected {
    pabx_sim::Model model = pabx_sim::Model::qv_5170;
    std::string image;   // what the simulator served
    std::string report;  // what a run without faults writes for it
};

struct Verdict {
    Class what;
    std::string detail;  // for a wrong image: each wrong block, its request, faults and why
};

Verdict classify(const Outcome& run, const Expected& expected);

}  // namespace soak
