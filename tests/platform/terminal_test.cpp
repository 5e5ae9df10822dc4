// Whole programs on the virtual PC: the page drawn on a terminal, and what
// every way out of the program hands back.
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include "fixture.h"

// Runs the probe executable as a child process on a pseudo-terminal, then checks what it draws and
// the state in which it leaves the line. Terminal tests go through terminal_session: wait with
// shows(), act with type(), resize() or signal(), then call finish() for the wait status. Serial
// tests name a pseudo-terminal in QV_COM1 and compare its termios settings from before and after
// the child. Terminal output gathers in one growing string, so a test that waits for a repaint
// notes its length first and searches from there.
extern char** environ;

namespace {

// The environment with `set` ("NAME=value") over it and the names in `drop`
// left out, made before a fork so the child only has to exec.
struct environment {
    std::vector<std::string> vars;
    std::vector<char*> envp;
    // The entries of `set` go in first, and an inherited variable is skipped when an entry of
    // `set` has the same name. The comparison includes the "=", so an inherited LAN would not be
    // taken for "LANG=C.UTF-8".
    environment(const std::vector<std::string>& set, const std::vector<std::string>& drop = {}) : vars(set) {
        for (char** e = environ; *e; ++e) {
            const std::string name(*e, std::strcspn(*e, "="));
            bool skip = false;
            for (const std::string& v : set) skip |= v.compare(0, name.size() + 1, name + "=") == 0;
            for (const std::string& d : drop) skip |= d == name;
            if (!skip) vars.emplace_back(*e);
        }
        // The pointers lead into the strings of vars, so they are gathered only after the last
        // emplace_back: growth could move the strings. Leave vars unchanged from here on.
        for (std::string& v : vars) envp.push_back(v.data());
        // execve finds the end of the list by this null pointer.
        envp.push_back(nullptr);
    }
};

// The signals the tests send leave no core file behind.
void no_core_files() {
    // Called in the child between fork and exec: the limit survives the exec, and the test runner
    // keeps its own.
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// The probe's screen program on a pseudo-terminal of its own, as its
// controlling terminal; the test holds the other side.
class terminal_session {
public:
    // The tests fill this with designated initializers, which must follow the order of
    // declaration, so reordering the fields breaks them. The default size is the smallest the
    // program accepts.
    struct options {
        unsigned short rows = 25, columns = 80;
        const char* term = "xterm-256color";
        bool output_redirected = false;  // standard output to /dev/null
        bool input_redirected = false;   // standard input from /dev/null
    };
    explicit terminal_session(const options& o) : line_(pty_line::start::cooked) {
        // Set before the fork so the program finds this size at its first look. 0 by 0 stands for
        // a terminal that has no size yet.
        line_.set_size(o.rows, o.columns);
        // Before the fork: the program may set the line up before the parent runs again.
        tcgetattr(line_.fd(), &before_);
        // LC_ALL takes precedence over LANG, so an inherited one would undo the UTF-8 locale that
        // the frame characters need.
        environment env({std::string("TERM=") + o.term, "LANG=C.UTF-8"}, {"LC_ALL"});
        char* argv[] = {const_cast<char*>(QV_PROBE), const_cast<char*>("screen"), nullptr};
        pid_ = fork();
        if (pid_ == 0) {
            no_core_files();
            // Starts a new session with this line as controlling terminal and puts it on
            // descriptors 0, 1 and 2. The redirections below must come after it, or it would
            // overwrite them.
            login_tty(line_.slave());
            if (o.output_redirected) {
                int null = open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
            }
            if (o.input_redirected) {
                int null = open("/dev/null", O_RDONLY);
                dup2(null, STDIN_FILENO);
            }
            execve(QV_PROBE, argv, env.envp.data());
            // Reached only when execve fails. _exit skips the exit handlers and stdio buffers
            // copied from the test runner, and 127 makes a check for status 0 fail.
            _exit(127);
        }
        line_.close_slave();  // the line ends with the program
    }
    // A failed ASSERT leaves the test before finish(), and the child must not outlive it. ended_
    // keeps a process already reaped from being signalled, since its number may be in use again;
    // the test on pid_ covers a failed fork, as kill(-1) would reach other processes.
    ~terminal_session() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
    }
    // Reads until `text` shows up in what came after `from`; whether it did.
    bool shows(const std::string& text, size_t from = 0, int ms = 5000) {
        // Each pass counts as 10 ms even when output comes sooner, so the default allows 500
        // passes and ms is a rough upper limit. When the program ends, nothing is missed: the loop
        // condition has already searched all that was read.
        for (int waited = 0; output.find(text, from) == std::string::npos && waited < ms; waited += 10)
            if (!read_some(10)) return false;
        return output.find(text, from) != std::string::npos;
    }
    void type(char key) { line_.write_text(std::string(1, key)); }
    void resize(unsigned short rows, unsigned short columns) { line_.set_size(rows, columns); }
    void signal(int sig) { kill(pid_, sig); }
    // Waits for the end, at most 10 s (then kills it); the status of waitpid.
    int finish() {
        // Reading goes on while waiting, so the program cannot block on a full line and its last
        // words are in output.
        for (int waited = 0; waited < 10000 && read_some(10); waited += 10) {
        }
        // A program that cannot be reaped at this point is killed. The status then tells of
        // SIGKILL, which neither exited_with() nor the signal tests accept.
        if (waitpid(pid_, &status_, WNOHANG) != pid_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
        ended_ = true;
        return status_;
    }
    // The terminal's settings now, and before the program took it.
    termios settings() const {
        // Asked through the test's own side of the line, so it also works after the program has
        // ended.
        termios t{};
        tcgetattr(line_.fd(), &t);
        return t;
    }
    const termios& before() const { return before_; }
    std::string output;

private:
    // False means the line has ended. A poll without input returns true, so the callers have to
    // count the time themselves.
    bool read_some(int ms) {
        pollfd p{line_.fd(), POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return true;
        char buf[4096];
        ssize_t n = read(line_.fd(), buf, sizeof buf);
        if (n <= 0) return false;  // the program has ended
        output.append(buf, size_t(n));
        return true;
    }
    pty_line line_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    termios before_{};
};

// WEXITSTATUS means something only after a normal exit, so a death by signal counts as false
// whatever the code.
bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

TEST(terminal, page_is_drawn_with_unicode_frames) {
    terminal_session t({});
    ASSERT_TRUE(t.shows("hello"));
    EXPECT_NE(t.output.find("┌──┐"), std::string::npos);
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

TEST(terminal, a_terminal_below_80_by_25_is_asked_to_grow_then_says_so_and_ends_on_a_key) {
    terminal_session t({.rows = 24});
    // This is the xterm request to resize the window to 25 rows and 80 columns. The test does not
    // act on it, so the size stays at 24 rows.
    ASSERT_TRUE(t.shows("\033[8;25;80t"));
    ASSERT_TRUE(t.shows("Enlarge the window to 80 columns by 25 rows to go on, or press a key to end."));
    EXPECT_NE(t.output.find("The screen must be at least 80 columns by 25 rows; this terminal has 80 columns"),
              std::string::npos)
        << t.output;
    // What follows the key is searched from here: the message about the size must come a second
    // time, after "Undefined mode !", and the copy shown during the wait must not count.
    const size_t waiting = t.output.size();
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
    EXPECT_EQ(t.output.find("hello"), std::string::npos);
    const size_t mode = t.output.find("Undefined mode !", waiting);
    ASSERT_NE(mode, std::string::npos) << t.output;
    EXPECT_NE(t.output.find("The screen must be at least 80 columns by 25 rows; this terminal has 80 columns by 24 rows.",
                            mode),
              std::string::npos)
        << t.output;
}

TEST(terminal, a_terminal_below_80_by_25_goes_on_once_it_is_enlarged) {
    terminal_session t({.rows = 20, .columns = 60});
    ASSERT_TRUE(t.shows("press a key to end."));
    EXPECT_NE(t.output.find("terminal has 60 columns by 20 rows."), std::string::npos) << t.output;
    // The first message named 60 columns; searching from here finds the one for the new size.
    size_t asked = t.output.size();
    t.resize(22, 80);  // still too small: said again with the new size
    ASSERT_TRUE(t.shows("this terminal has 80 columns", asked));
    t.resize(25, 80);
    EXPECT_TRUE(t.shows("hello"));
    EXPECT_EQ(t.output.find("Undefined mode !"), std::string::npos);
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

TEST(terminal, a_terminal_that_grows_when_asked_is_drawn_on) {
    terminal_session t({.rows = 24});
    ASSERT_TRUE(t.shows("\033[8;25;80t"));
    t.resize(25, 80);  // as a terminal that honours the request
    EXPECT_TRUE(t.shows("hello"));
    EXPECT_EQ(t.output.find("Undefined mode !"), std::string::npos);
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

// Keys that do not come from the terminal (a script's standard input) cannot end a wait.
TEST(terminal, a_small_terminal_without_its_keys_ends_at_once) {
    terminal_session t({.rows = 24, .input_redirected = true});
    // No key is typed here. A program that waited for one would be killed by finish() after about
    // 10 s, and the status would not be 0.
    EXPECT_TRUE(exited_with(t.finish(), 0));
    const size_t mode = t.output.find("Undefined mode !");
    ASSERT_NE(mode, std::string::npos) << t.output;
    EXPECT_NE(t.output.find("this terminal has 80 columns by 24 rows.", mode), std::string::npos) << t.output;
    EXPECT_EQ(t.output.find("press a key to end"), std::string::npos);
}

// A terminal program that starts its child before its window has a size.
TEST(terminal, a_terminal_without_a_size_yet_is_judged_by_the_size_it_gets) {
    terminal_session t({.rows = 0, .columns = 0});
    t.resize(17, 58);
    ASSERT_TRUE(t.shows("press a key to end.")) << t.output;
    EXPECT_NE(t.output.find("terminal has 58 columns by 17 rows."), std::string::npos) << t.output;
    t.resize(25, 80);
    EXPECT_TRUE(t.shows("hello"));
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

TEST(terminal, a_terminal_that_never_reports_a_size_is_drawn_on_after_a_moment) {
    terminal_session t({.rows = 0, .columns = 0});
    // Twice the usual time, because the program first waits a while for a size to be reported.
    EXPECT_TRUE(t.shows("hello", 0, 10000));
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

TEST(terminal, a_resize_repaints_the_page_without_a_key) {
    terminal_session t({});
    ASSERT_TRUE(t.shows("hello"));
    size_t drawn = t.output.size();
    // The size ends as it began, so a second page after `drawn` comes from the resizing and not
    // from a key.
    t.resize(20, 60);
    t.resize(25, 80);
    EXPECT_TRUE(t.shows("hello", drawn));
    EXPECT_TRUE(t.shows("┌──┐", drawn));
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

TEST(terminal, a_window_shrunk_below_80_by_25_says_so_until_it_is_restored) {
    terminal_session t({});
    ASSERT_TRUE(t.shows("hello"));
    size_t drawn = t.output.size();
    t.resize(20, 60);
    ASSERT_TRUE(t.shows("terminal has 60 columns by 20 rows.", drawn)) << t.output.substr(drawn);
    EXPECT_TRUE(t.shows("The program goes on;", drawn));
    // Moved past the message, so that only a page painted after the window is restored counts.
    drawn = t.output.size();
    t.resize(25, 80);
    EXPECT_TRUE(t.shows("hello", drawn));
    EXPECT_TRUE(t.shows("┌──┐", drawn));
    t.type('x');
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

TEST(terminal, an_unknown_terminal_type_is_named_and_drawn_as_a_vt100) {
    terminal_session t({.term = "qv-unknown-terminal"});
    EXPECT_TRUE(t.shows("TERM=qv-unknown-terminal: this terminal type is not known here"));
    EXPECT_TRUE(t.shows("hello"));
    t.type('x');
    const int status = t.finish();
    EXPECT_TRUE(exited_with(status, 0)) << status << t.output;
}

TEST(terminal, with_standard_output_redirected_the_controlling_terminal_is_drawn_on) {
    // Standard output leads to /dev/null, so the page can reach t.output only by another way to
    // the terminal.
    terminal_session t({.output_redirected = true});
    EXPECT_TRUE(t.shows("hello"));
    t.type('x');  // and its keys are read
    EXPECT_TRUE(exited_with(t.finish(), 0));
}

class fatal_signal : public ::testing::TestWithParam<int> {};

TEST_P(fatal_signal, hands_the_terminal_back_and_ends_with_the_signal) {
#if defined(__SANITIZE_ADDRESS__)
    if (GetParam() == SIGSEGV) GTEST_SKIP() << "AddressSanitizer reports a SIGSEGV itself";
#endif
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer defers signal handlers and now and then never runs a deferred one";
#endif
    terminal_session t({});
    ASSERT_TRUE(t.shows("hello"));
    // Shows that the program had changed the line. Without this, equal settings at the end would
    // prove nothing.
    EXPECT_FALSE(t.settings().c_lflag & ICANON);
    t.signal(GetParam());
    const int status = t.finish();
    // The program must die by the signal itself, so that its parent sees the true cause; an exit
    // with some status is not enough.
    ASSERT_TRUE(WIFSIGNALED(status)) << status << t.output;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    const termios after = t.settings();
    EXPECT_EQ(after.c_lflag, t.before().c_lflag);
    EXPECT_EQ(after.c_iflag, t.before().c_iflag);
}

INSTANTIATE_TEST_SUITE_P(quit_abort_segv_term, fatal_signal, ::testing::Values(SIGQUIT, SIGABRT, SIGSEGV, SIGTERM));

// Runs the probe with a pseudo-terminal as COM1 and standard output not a terminal.
pid_t start_serial_probe(const std::string& device, const char* how, int& err_read) {
    environment env({"QV_COM1=" + device});
    char* argv[] = {const_cast<char*>(QV_PROBE), const_cast<char*>("serial"), const_cast<char*>(how), nullptr};
    int err[2];
    if (pipe(err) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        no_core_files();
        setsid();  // no controlling terminal
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execve(QV_PROBE, argv, env.envp.data());
        _exit(127);
    }
    // With the parent's copy closed, a read from the pipe ends when the probe dies early instead
    // of blocking for good.
    close(err[1]);
    err_read = err[0];
    return pid;
}

struct way_out {
    const char* how;
    int signal;  // sent while it waits; the one it ends with (0: it exits with status 0)
};

class ways_out : public ::testing::TestWithParam<way_out> {};

TEST_P(ways_out, the_serial_device_gets_its_settings_back) {
    const way_out w = GetParam();
#if defined(__SANITIZE_THREAD__)
    if (std::string(w.how) == "wait")
        GTEST_SKIP() << "ThreadSanitizer defers signal handlers and now and then never runs a deferred one";
#endif
    // Unlike in terminal_session, the test keeps the slave side open, so the settings can still be
    // read there once the probe has ended.
    pty_line pty(pty_line::start::cooked);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    int err = -1;
    pid_t pid = start_serial_probe(pty.device(), w.how, err);
    ASSERT_GT(pid, 0);
    if (std::string(w.how) == "wait") {
        char buf[16] = {};
        // Blocks until the probe says it is ready, so the settings are not looked at, nor the
        // signal sent, too early. One byte of buf stays zero to end the string.
        ASSERT_GT(read(err, buf, sizeof buf - 1), 0);
        ASSERT_EQ(std::string(buf), "ready\n");
        termios during{};
        tcgetattr(pty.slave(), &during);
        EXPECT_FALSE(during.c_lflag & ICANON);  // raw while the program runs
        kill(pid, w.signal);
    }
    int status;
    waitpid(pid, &status, 0);
    close(err);
    // Only "wait" is sent a signal. For "throw" the SIGABRT is one the probe brings on itself.
    if (w.signal) {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), w.signal);
    } else {
        EXPECT_TRUE(exited_with(status, 0));
    }
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
}

INSTANTIATE_TEST_SUITE_P(exit_return_signals_terminate, ways_out,
                         ::testing::Values(way_out{"exit", 0}, way_out{"return", 0}, way_out{"wait", SIGTERM},
                                           way_out{"wait", SIGQUIT}, way_out{"wait", SIGHUP},
                                           way_out{"throw", SIGABRT}));

}  // namespace
