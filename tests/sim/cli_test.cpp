// The pabx-sim program as a script runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "image.h"
#include "downloader_side.h"

extern char** environ;

namespace pabx_sim {
namespace {

using namespace std::chrono_literals;

// A running pabx-sim with its standard output and error read through pipes.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        args.insert(args.begin(), PABX_SIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, err[1], 2);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start pabx-sim");
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // One line of standard output, waiting at most `timeout`.
    std::string line(std::chrono::milliseconds timeout = 5s) {
        std::string text;
        auto end = std::chrono::steady_clock::now() + timeout;
        for (char c; std::chrono::steady_clock::now() < end;) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            if (read(out_, &c, 1) != 1 || c == '\n') break;
            text += c;
        }
        return text;
    }

    // Exit status, waiting at most `timeout`; -1 if it is still running.
    int exit_status(std::chrono::milliseconds timeout = 5s) {
        auto end = std::chrono::steady_clock::now() + timeout;
        do {
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }

    std::string errors() {  // once it has ended
        std::string text;
        char buf[512];
        for (ssize_t n; (n = read(err_, buf, sizeof buf)) > 0;) text.append(buf, n);
        return text;
    }

    void signal(int sig) { kill(pid_, sig); }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool is_link(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

class Cli : public ::testing::Test {
protected:
    std::string dir = ::testing::TempDir() + "pabx_sim_cli_" + std::to_string(getpid()) + "/";
    void SetUp() override { mkdir(dir.c_str(), 0700); }
    void TearDown() override {
        for (const char* f : {"link", "image", "log", "plain"}) std::remove((dir + f).c_str());
        rmdir(dir.c_str());
    }
};

TEST_F(Cli, ServesThroughItsLinkAndCleansUpOnSigterm) {
    Program p({"--model", "5170", "--seed", "7", "--link", dir + "link", "--write-image", dir + "image",
               "--log", dir + "log"});
    std::string device = p.line();
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    ASSERT_TRUE(is_link(dir + "link"));
    char target[256] = {};
    ASSERT_GT(readlink((dir + "link").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(device, target);

    Image img = Image::from_seed(Model::qv_5170, 7);
    EXPECT_EQ(file_text(dir + "image"), std::string(img.bytes().begin(), img.bytes().end()));

    test::DownloaderSide peer(dir + "link");
    EXPECT_EQ(peer.ask(make_request(0xE000, 0xE026), 42), make_reply(*img.block(0xE000, 0xE026)));
    p.signal(SIGTERM);
    EXPECT_EQ(p.exit_status(), 0);
    EXPECT_FALSE(is_link(dir + "link"));
    EXPECT_EQ(file_text(dir + "log"), "02 0A 08 00 00 E0 00 00 00 E0 26 E6\n");
    EXPECT_NE(p.errors().find("1 requests, 12 bytes received, 42 sent"), std::string::npos);
}

TEST_F(Cli, BackgroundReturnsWhenReadyAndEndsWhenTheDownloaderCloses) {
    Program p({"--model", "270", "--seed", "1", "--link", dir + "link", "--background", "--idle", "30",
               "--throttle", "--fault", "nak@1"});
    std::string device = p.line();
    EXPECT_EQ(p.exit_status(), 0);
    ASSERT_TRUE(is_link(dir + "link"));
    {
        test::DownloaderSide peer(dir + "link");
        EXPECT_EQ(peer.ask(make_request(0xE000, 0xE026), 1), std::vector<uint8_t>{0x15});
    }
    for (int i = 0; i < 500 && is_link(dir + "link"); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(is_link(dir + "link"));
}

TEST_F(Cli, RefusesBadCallsWithAReason) {
    std::ofstream(dir + "plain") << "keep me";
    std::ofstream(dir + "image", std::ios::binary) << std::string(100, 'x');
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--seed", "1"}, 2, "--model is missing"},
        {{"--model", "5170"}, 2, "either --seed or --image"},
        {{"--model", "5170", "--seed", "1", "--image", dir + "image"}, 2, "either --seed or --image"},
        {{"--model", "999", "--seed", "1"}, 2, "unknown model"},
        {{"--model", "5170", "--seed", "x"}, 2, "--seed needs a number"},
        {{"--model", "5170", "--seed", "1", "--fault", "nak@0"}, 2, "--fault nak@0"},
        {{"--model", "5170", "--seed", "1", "--throttle=0"}, 2, "baud rate"},
        {{"--model", "5170", "--seed", "1", "--bogus"}, 2, "unknown option --bogus"},
        {{"--model", "5170", "--image", dir + "image"}, 1, "has 100 bytes; a QV-5170H image has 36976"},
        {{"--model", "5170", "--seed", "1", "--link", dir + "plain"}, 1, "is not a symbolic link"},
        {{"--model", "5170", "--seed", "1", "--link", dir + "plain", "--background"}, 1,
         "is not a symbolic link"},
    };
    for (const Case& c : cases) {
        Program p(c.args);
        EXPECT_EQ(p.exit_status(), c.status) << c.says;
        EXPECT_NE(p.errors().find(c.says), std::string::npos) << c.says;
    }
    EXPECT_EQ(file_text(dir + "plain"), "keep me");
}

}  // namespace
}  // namespace pabx_sim
