// Starting programs under test with posix_spawn, never with a fork that runs on
// in a copy of a parent whose other threads may hold locks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct program_run {
    int status = -1;  // the exit status; -1 when killed or not ended in time
    std::string output;
};

// This process's environment with each NAME=VALUE of `set` in place of that name.
std::vector<std::string> environment_with(const std::vector<std::string>& set);

// Descriptors for the child's standard streams; -1 keeps this process's own.
// A `terminal` the child opens for all three instead: in a session of its own,
// that terminal becomes its controlling terminal.
struct child_streams {
    int in = -1, out = -1, err = -1;
    std::string terminal = {};
};

// Starts `program` (a name without "/" is looked up on PATH) with `args` after
// its name, the environment `env` and no signal blocked; in a session of its
// own (without a controlling terminal but `streams.terminal`) when
// `own_session`. Throws when it cannot start.
pid_t spawn_program(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, const child_streams& streams, bool own_session);

// Waits for `pid` to end, killing it at `deadline`: its exit status, or -1.
int end_status(pid_t pid, std::chrono::steady_clock::time_point deadline);

// Runs `program` with `args` and `set` over this environment, in a session of
// its own; standard output and errors are gathered. `meanwhile` gets the write
// end of its standard input (otherwise it reads /dev/null). Killed after `limit`.
program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& set, const std::function<void(int)>& meanwhile = {},
                        std::chrono::milliseconds limit = std::chrono::seconds(60));
