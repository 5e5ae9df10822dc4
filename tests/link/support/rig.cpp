/*
 * Gives the tests their surroundings: settings for the virtual PC, a scope that powers it off, a
 * scratch folder that is the current one while it lives, and a forked child with a time limit.
 * File helpers then look at what a run left behind. The current folder belongs to the whole
 * process, so relative names in a test land in the scratch folder.
 */
#include "support/rig.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

pc::machine::settings test_settings(pc::machine::clock_mode clock, const std::string& com1,
                                    const std::string& com2) {
    pc::machine::settings s;
    s.com[0] = com1;
    s.com[1] = com2;
    s.terminal = false;
    s.video_mode = 3;
    s.clock = clock;
    return s;
}

machine_scope::machine_scope(const pc::machine::settings& s) { pc::machine::configure(s); }
machine_scope::~machine_scope() { pc::machine::power_off(); }

temp_dir::temp_dir() {
    char pattern[] = "/tmp/qv-test-XXXXXX";
    // mkdtemp replaces the X's in the array itself, so the pattern has to be writable and holds
    // the real path afterwards.
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

// The old folder is restored before the scratch one is deleted, so the process is not left in a
// removed folder. Errors go to `ignored` because a destructor must not throw.
temp_dir::~temp_dir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// Gives the child's exit status, or -1 when a signal ended it or the time ran out. Failures
// recorded by test macros inside `body` stay in the child's memory; a body that returns counts as
// status 0.
int run_child(const std::function<void()>& body, std::chrono::milliseconds timeout) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        body();
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program.
        _exit(0);
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // The killed child is still waited for, so that no zombie remains.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A missing file reads as an empty string, just like an empty one; file_exists tells them apart.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // When one string is the beginning of the other, this ends at the shorter length: 3 for "abc"
    // against "abcd".
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected; the first difference is at byte " << at;
}
