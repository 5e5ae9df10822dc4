// Setting up the virtual PC for a test, and running code that ends the
// process (the downloader's shutdown) in a child.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine.h"

// The settings of a machine under test: no terminal, keys only from the test
// (push_key, end_keys), nothing behind the printer, the page in mode 3, and
// the clock and serial devices given ("": none). Tests set the rest on the result.
pc::machine::settings test_settings(pc::machine::clock_mode clock = pc::machine::clock_mode::manual,
                                    const std::string& com1 = "", const std::string& com2 = "");

// Boots the machine with `s` on its next use and powers it off at the end of the scope.
class machine_scope {
public:
    explicit machine_scope(const pc::machine::settings& s);
    ~machine_scope();
    machine_scope(const machine_scope&) = delete;
    machine_scope& operator=(const machine_scope&) = delete;
};

// A fresh empty directory as the current directory for the scope.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_, previous_;
};

// Code that a test runs in a process of its own: `args` as run_child got them;
// the result is the exit status.
using child_body = int (*)(const std::vector<std::string>& args);

// Registers `body` under `name`, at static initialisation:
//   const bool registered = register_child("name", body);
bool register_child(const char* name, child_body body);

// Runs the body registered as `name` with `args` in a new process of this test
// program, started with posix_spawn (never a fork that runs on in a copy of a
// parent whose other threads may hold locks), with standard input and output
// on /dev/null; its exit status, or -1 if it did not exit by itself within
// `timeout` (it is then killed).
int run_child(const char* name, const std::vector<std::string>& args = {},
              std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

std::string read_file(const std::string& path);
// Text whose rows were wrapped at blanks (a program's error rows), as one line.
std::string one_line(const std::string& text);
bool file_exists(const std::string& path);

// Equal byte strings; otherwise says where they first differ.
::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected);
