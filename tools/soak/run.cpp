#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace soak {
namespace {

std::optional<std::string> contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment with `extra` ("NAME=value") set over it.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env(extra);
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        bool replaced = false;
        for (const std::string& x : extra) replaced |= var.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced) env.push_back(var);
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (std::string& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

struct Spawn {
    std::vector<std::string> argv, env;
    std::string dir, out;  // current directory ("" unchanged); file for stdout and stderr
    int stdout_fd = -1;    // instead of `out` for stdout, if >= 0
    bool own_session = false;
};

pid_t spawn(Spawn s) {
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    if (s.own_session) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    if (!s.dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, s.dir.c_str());
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (s.stdout_fd >= 0) posix_spawn_file_actions_adddup2(&fa, s.stdout_fd, STDOUT_FILENO);
    else posix_spawn_file_actions_adddup2(&fa, STDERR_FILENO, STDOUT_FILENO);
    std::vector<char*> argv = pointers(s.argv), envp = pointers(s.env);
    pid_t pid = -1;
    const int e = posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (e != 0) throw std::runtime_error("cannot start " + s.argv[0] + ": " + std::strerror(e));
    return pid;
}

// Waits at most `limit` for `pid` to end; its wait status, or nullopt (still running).
std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds limit) {
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
    pollfd p{pidfd, POLLIN, 0};
    int r;
    while ((r = poll(&p, 1, int(limit.count()))) < 0 && errno == EINTR) {
    }
    close(pidfd);
    if (r == 0) return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int kill_and_reap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The simulator prints its device path on its first line once it serves.
std::string device_line(int fd, pid_t sim) {
    std::string line;
    char c;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        line += c;
    }
    if (line.empty()) {
        kill_and_reap(sim);
        throw std::runtime_error("the simulator did not start (see its log)");
    }
    return line;
}

}  // namespace

Outcome run_download(const Plan& plan) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    Spawn sim;
    sim.argv = {plan.simulator};
    sim.argv.insert(sim.argv.end(), plan.sim_args.begin(), plan.sim_args.end());
    sim.argv.insert(sim.argv.end(), {"--transcript", plan.dir + "/transcript.txt", "--idle", "600"});
    sim.env = environment({});
    sim.out = plan.dir + "/simulator.log";
    sim.stdout_fd = pipe_fds[1];
    pid_t sim_pid;
    try {
        sim_pid = spawn(sim);
    } catch (...) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        throw;
    }
    close(pipe_fds[1]);
    std::string device;
    try {
        device = device_line(pipe_fds[0], sim_pid);
    } catch (...) {
        close(pipe_fds[0]);
        throw;
    }

    Spawn program;
    program.argv = {plan.program, "0", "report.txt"};
    program.env = environment({"QV_CLOCK=skip_idle", "QV_COM1=" + device, "QV_COM2=/nonexistent/qv-com2"});
    program.dir = plan.dir;
    program.out = plan.dir + "/program.log";
    program.own_session = true;  // no terminal to draw on
    Outcome o;
    try {
        const pid_t pid = spawn(program);
        std::optional<int> status = wait_for(pid, plan.limit);
        if (!status) {
            o.ended = Outcome::Ended::timed_out;
            kill_and_reap(pid);
        } else if (WIFSIGNALED(*status)) {
            o.ended = Outcome::Ended::signalled;
            o.status = WTERMSIG(*status);
        } else {
            o.status = WEXITSTATUS(*status);
        }
    } catch (...) {
        close(pipe_fds[0]);
        kill_and_reap(sim_pid);
        throw;
    }
    close(pipe_fds[0]);
    // The simulator ends when the program has closed the line; a program that
    // never opened it leaves the simulator waiting.
    if (!wait_for(sim_pid, std::chrono::milliseconds(o.ended == Outcome::Ended::exited ? 5000 : 0))) {
        kill(sim_pid, SIGTERM);
        if (!wait_for(sim_pid, std::chrono::milliseconds(5000))) kill_and_reap(sim_pid);
    }
    o.image = contents(plan.dir + "/tmp.hex");
    o.report = contents(plan.dir + "/report.txt");
    o.transcript = contents(plan.dir + "/transcript.txt").value_or("");
    return o;
}

int run_tool(const std::vector<std::string>& argv, const std::string& log) {
    Spawn s;
    s.argv = argv;
    s.env = environment({});
    s.out = log;
    const int status = *wait_for(spawn(s), std::chrono::milliseconds(-1));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace soak
