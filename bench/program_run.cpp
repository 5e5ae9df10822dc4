#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

double seconds(const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; }

std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

}  // namespace

ProgramRun run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                           const std::string& dir, const std::vector<std::string>& env,
                           std::chrono::seconds limit) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0)
        throw std::runtime_error(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    winsize ws{25, 80, 0, 0};
    ioctl(master, TIOCSWINSZ, &ws);
    // Held open here too, so the master never reads EIO before the program opens it.
    int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) throw std::runtime_error(std::string("cannot open ") + name + ": " + std::strerror(errno));

    std::vector<std::string> vars(env);
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& v : env) replaced |= name_of(v) == name_of(*e);
        if (!replaced) vars.emplace_back(*e);
    }
    std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::atomic<bool> done{false};
    std::thread screen([&] {
        char buf[4096];
        while (!done) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) > 0 && read(master, buf, sizeof buf) < 0 && errno != EAGAIN && errno != EINTR)
                break;
        }
    });

    // A session of its own, in which opening the terminal makes it the controlling one.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, name, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    ProgramRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (failed != 0) pid = -1;
    if (pid > 0) {
        int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
        pollfd p{pidfd, POLLIN, 0};
        bool ended = pidfd >= 0 && poll(&p, 1, int(std::chrono::milliseconds(limit).count())) == 1;
        auto end = std::chrono::steady_clock::now();
        if (!ended) kill(pid, SIGKILL);
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        if (pidfd >= 0) close(pidfd);
        run.wall = std::chrono::duration<double>(end - start).count();
        run.cpu = seconds(ru.ru_utime) + seconds(ru.ru_stime);
        run.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    done = true;
    screen.join();
    close(slave);
    close(master);
    if (failed != 0) throw std::runtime_error(std::string("cannot start ") + program + ": " + std::strerror(failed));
    return run;
}
