/*
 * Gives tests a configured machine, a scratch directory, and a way to run a piece of code in a
 * process of its own. For the last, run_child starts this same test program again with an
 * environment variable naming a registered body; the test environment in the new process finds the
 * name, runs the body and exits with its result before any test starts.
 */
#include "support/rig.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/spawn.h"

pc::machine::settings test_settings(pc::machine::clock_mode clock, const std::string& com1,
                                    const std::string& com2) {
    pc::machine::settings s;
    s.com[0] = com1;
    s.com[1] = com2;
    s.terminal = false;
    s.keys_from_stdin = false;
    s.video_mode = 3;
    s.clock = clock;
    return s;
}

// Ties the machine to a scope: configured on entry, powered off on exit, also when a test returns
// early.
machine_scope::machine_scope(const pc::machine::settings& s) { pc::machine::configure(s); }
machine_scope::~machine_scope() { pc::machine::power_off(); }

temp_dir::temp_dir() {
    char pattern[] = "/tmp/qv-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    // Relative paths now lead into the new directory. The working directory belongs to the whole
    // process, so scopes must nest.
    std::filesystem::current_path(path_);
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    // Leaves the directory before deleting it. The error codes keep the destructor from throwing.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

namespace {

constexpr char CHILD_VARIABLE[] = "QV_RIG_CHILD";

// A static inside a function exists from its first use, so bodies can register during static
// initialization in any order of source files.
std::map<std::string, child_body>& children() {
    static std::map<std::string, child_body> all;
    return all;
}

// The arguments this process was started with, after its name.
std::vector<std::string> own_arguments() {
    // The arguments are separated by NUL bytes here, so spaces and newlines within them survive.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    if (!args.empty()) args.erase(args.begin());
    return args;
}

// In a process that run_child started, runs its body before any test and ends.
class child_environment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* name = std::getenv(CHILD_VARIABLE);
        if (name == nullptr) return;
        const auto body = children().find(name);
        if (body == children().end()) {
            std::fprintf(stderr, "no child body \"%s\" in this test program\n", name);
            _exit(127);
        }
        // Ends the process at once, so neither tests nor exit handlers run in the child.
        _exit(body->second(own_arguments()));
    }
};

// GoogleTest takes ownership of the environment; the pointer exists only to have this run before
// main.
[[maybe_unused]] ::testing::Environment* const child_setup =
    ::testing::AddGlobalTestEnvironment(new child_environment);

}  // namespace

// Returns a value so that a call can initialize a static variable. A name registered twice keeps
// the later body.
bool register_child(const char* name, child_body body) {
    children()[name] = body;
    return true;
}

int run_child(const char* name, const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
    // Resolved to a real path here, in the parent.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) throw std::runtime_error("cannot open /dev/null");
    pid_t pid = -1;
    try {
        pid = spawn_program(self, args, environment_with({std::string(CHILD_VARIABLE) + "=" + name}),
                            {null, null, -1}, false);
    } catch (...) {
        close(null);
        throw;
    }
    close(null);
    return end_status(pid, std::chrono::steady_clock::now() + timeout);
}

// A missing file gives an empty string, just like an empty one; file_exists tells them apart.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string one_line(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r';
        // A blank is kept only after a non-blank, so " a \r\n b " becomes "a b " with one blank
        // left at the end.
        if (!blank || (!line.empty() && line.back() != ' ')) line += blank ? ' ' : c;
    }
    return line;
}

bool file_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // When one text is the beginning of the other, this ends at the shorter length.
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected; the first difference is at byte " << at;
}
