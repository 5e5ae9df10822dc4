// One download of a soak: the simulator and the program under test, each
// started with posix_spawn, the program in a session of its own (no terminal).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "classify.h"

namespace soak {

struct Plan {
    std::string dir;                    // an empty folder: the program's current directory
    std::string program;                // the downloader (or a stand-in)
    std::string simulator;              // pabx-sim
    std::vector<std::string> sim_args;  // image, model and faults; the transcript is added
    std::chrono::seconds limit{60};     // a program still running then is a hang
};

// Runs the plan; throws std::runtime_error when the simulator cannot be started.
Outcome run_download(const Plan& plan);

// Runs `argv` to its end with its output in `log`; its exit status, -1 if it
// did not exit normally.
int run_tool(const std::vector<std::string>& argv, const std::string& log);

}  // namespace soak
