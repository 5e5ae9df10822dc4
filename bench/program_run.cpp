#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

    // Everything the child needs is made before fork: it may only exec then.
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

    ProgramRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
        if (chdir(dir.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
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
    if (pid < 0) throw std::runtime_error(std::string("cannot start ") + program + ": " + std::strerror(errno));
    return run;
}
