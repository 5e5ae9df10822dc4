// Runs a program as a technician would: on an 80x25 terminal of its own (a
// pseudo-terminal whose output is read and dropped), timed from outside.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;     // exit status; -1 when it had to be killed
    double wall = 0;     // seconds from start to exit
    double cpu = 0;      // user + system seconds of the program
};

// Runs `program` with `args` in `dir`, with `env` ("NAME=value") added to the
// environment; kills it after `limit`.
ProgramRun run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                           const std::string& dir, const std::vector<std::string>& env,
                           std::chrono::seconds limit);
