// Whole programs on the virtual PC: the page drawn on a terminal, and what
// every way out of the program hands back.
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <termios.h>

#include "fixture.h"

extern char** environ;

namespace {

// The environment with `set` ("NAME=value") over it and the names in `drop`
// left out, made before a fork so the child only has to exec.
struct environment {
    std::vector<std::string> vars;
    std::vector<char*> envp;
    environment(const std::vector<std::string>& set, const std::vector<std::string>& drop = {}) : vars(set) {
        for (char** e = environ; *e; ++e) {
            const std::string name(*e, std::strcspn(*e, "="));
            bool skip = false;
            for (const std::string& v : set) skip |= v.compare(0, name.size() + 1, name + "=") == 0;
            for (const std::string& d : drop) skip |= d == name;
            if (!skip) vars.emplace_back(*e);
        }
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
    }
};

// Runs the probe on a new pseudo-terminal of the given size; gives its output
// up to `until` (or all of it) and its exit status.
struct terminal_run {
    std::string output;
    int status = -1;
};

terminal_run run_on_terminal(unsigned short rows, const std::string& until, const char* key) {
    winsize ws{};
    ws.ws_row = rows;
    ws.ws_col = 80;
    environment env({"TERM=xterm-256color", "LANG=C.UTF-8"}, {"LC_ALL"});
    char* argv[] = {const_cast<char*>(QV_PROBE), const_cast<char*>("screen"), nullptr};
    int master;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        execve(QV_PROBE, argv, env.envp.data());
        _exit(127);
    }
    terminal_run run;
    bool sent = false;
    for (int tries = 0; tries < 1000; ++tries) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;  // the program has ended
            run.output.append(buf, size_t(n));
        }
        if (!sent && !until.empty() && run.output.find(until) != std::string::npos) {
            ssize_t ignored = write(master, key, 1);
            (void)ignored;
            sent = true;
        }
    }
    waitpid(pid, &run.status, 0);
    close(master);
    return run;
}

TEST(terminal, page_is_drawn_with_unicode_frames) {
    terminal_run run = run_on_terminal(25, "hello", "x");
    EXPECT_NE(run.output.find("┌──┐"), std::string::npos);
    EXPECT_NE(run.output.find("hello"), std::string::npos);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
}

TEST(terminal, a_terminal_below_80_by_25_is_an_unsupported_mode) {
    terminal_run run = run_on_terminal(24, "", "");
    EXPECT_NE(run.output.find("Undefined mode !"), std::string::npos);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
}

// Runs the probe with a pseudo-terminal as COM1 and standard output not a terminal.
pid_t start_serial_probe(const std::string& device, const char* how, int& err_read) {
    environment env({"QV_COM1=" + device});
    char* argv[] = {const_cast<char*>(QV_PROBE), const_cast<char*>("serial"), const_cast<char*>(how), nullptr};
    int err[2];
    if (pipe(err) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execve(QV_PROBE, argv, env.envp.data());
        _exit(127);
    }
    close(err[1]);
    err_read = err[0];
    return pid;
}

class ways_out : public ::testing::TestWithParam<const char*> {};

TEST_P(ways_out, the_serial_device_gets_its_settings_back) {
#if defined(__SANITIZE_THREAD__)
    if (std::string(GetParam()) == "wait")
        GTEST_SKIP() << "ThreadSanitizer defers signal handlers and now and then never runs a deferred one";
#endif
    pty_pair pty;
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    int err = -1;
    pid_t pid = start_serial_probe(pty.path, GetParam(), err);
    ASSERT_GT(pid, 0);
    if (std::string(GetParam()) == "wait") {
        char buf[16] = {};
        ASSERT_GT(read(err, buf, sizeof buf - 1), 0);
        ASSERT_EQ(std::string(buf), "ready\n");
        termios during{};
        tcgetattr(pty.slave, &during);
        EXPECT_FALSE(during.c_lflag & ICANON);  // raw while the program runs
        kill(pid, SIGTERM);
    }
    int status;
    waitpid(pid, &status, 0);
    close(err);
    if (std::string(GetParam()) == "wait") {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
}

INSTANTIATE_TEST_SUITE_P(exit_return_sigterm, ways_out, ::testing::Values("exit", "return", "wait"));

}  // namespace
