// pabx-sim: plays the telephone system at the far end of the downloader's serial line.

#include <fcntl.h>
#include <getopt.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "device_link.h"
#include "simulator.h"

namespace {

using namespace pabx_sim;

const char usage[] =
    "usage: pabx-sim --model MODEL (--seed N | --image FILE) [options]\n"
    "Answers the downloader's read requests on a pseudo-terminal; prints its device path.\n"
    "\n"
    "  --model MODEL        5170, 530 or 270 (QV-5170H, QV-530H, QV-270H)\n"
    "  --seed N             an image generated from N (the same N gives the same image)\n"
    "  --image FILE         an image file laid out like tmp.hex\n"
    "  --write-image FILE   write the image to FILE before serving\n"
    "  --link PATH          make PATH a symbolic link to the device (for QV_COM1)\n"
    "  --log FILE           write every request received to FILE, one hex line each\n"
    "  --throttle[=BAUD]    every byte either way takes 10 bits at BAUD (default 9600)\n"
    "  --fault SPEC         make a fault, repeatable; the first one that hits applies\n"
    "  --random-faults LIST faults drawn for every sending no --fault hits, each with its\n"
    "                       own chance: KIND=PERCENT,... with KIND one of nak, bad-checksum,\n"
    "                       flip (a data bit), count (the count byte), add (1 to 3 extra\n"
    "                       bytes), drop (one byte left out), late-twice, held (for one\n"
    "                       to three requests)\n"
    "  --fault-seed N       seed of the random faults (default 0)\n"
    "  --transcript FILE    write every request and reply to FILE in line order:\n"
    "                       \"> K S HEX\" for sending S of request K, \"< K S FAULTS HEX\"\n"
    "                       for its reply (FAULTS \"-\" when none)\n"
    "  --idle SECONDS       end after SECONDS without a byte on the line\n"
    "  --background         serve in the background once the device is ready\n"
    "\n"
    "SPEC is KIND[@WHEN]. KIND: nak, silent, late=MS, bad-checksum, drop[=N], add[=N],\n"
    "late-twice (the reply comes only when the request is sent again, followed by the\n"
    "answer to the repetition), held=N (the reply, and every later one behind it, goes\n"
    "out only when N more requests have come, as on a line that buffers; late by N\n"
    "requests on any clock, a driven one too). WHEN: K (the first sending of request K),\n"
    "KxN (its first N sendings), Kxall, allxN, all (every sending, the default). Requests\n"
    "count from 1; one sent again unchanged is another sending of the same request.\n"
    "\n"
    "It ends on SIGTERM or SIGINT, when the downloader closes the device, or at the idle\n"
    "limit, and removes its link. Example:\n"
    "  pabx-sim --model 5170 --seed 1 --link /tmp/qv-com1 --background --idle 300\n"
    "  QV_COM1=/tmp/qv-com1 qv_5170 0 report.txt\n";

struct Config {
    std::optional<Model> model;
    std::optional<uint32_t> seed;
    std::string image_file, write_image, link;
    bool background = false;
    Options options;
};

[[noreturn]] void usage_error(const std::string& what) {
    std::fprintf(stderr, "pabx-sim: %s\n(pabx-sim --help tells how to call it)\n", what.c_str());
    std::exit(2);
}

template <typename T>
T number(const char* text, const char* option) {
    T v{};
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || p != end || *text == '\0')
        usage_error(std::string(option) + " needs a number, not \"" + text + "\"");
    return v;
}

Config parse(int argc, char** argv) {
    enum { model = 1, seed, image, write_image, link, log, throttle, fault, idle, background, help,
           random_faults, fault_seed, transcript };
    static const option longs[] = {
        {"model", required_argument, nullptr, model},
        {"seed", required_argument, nullptr, seed},
        {"image", required_argument, nullptr, image},
        {"write-image", required_argument, nullptr, write_image},
        {"link", required_argument, nullptr, link},
        {"log", required_argument, nullptr, log},
        {"throttle", optional_argument, nullptr, throttle},
        {"fault", required_argument, nullptr, fault},
        {"idle", required_argument, nullptr, idle},
        {"background", no_argument, nullptr, background},
        {"help", no_argument, nullptr, help},
        {"random-faults", required_argument, nullptr, random_faults},
        {"fault-seed", required_argument, nullptr, fault_seed},
        {"transcript", required_argument, nullptr, transcript},
        {nullptr, 0, nullptr, 0},
    };
    Config c;
    std::optional<uint32_t> random_seed;
    opterr = 0;
    for (int opt; (opt = getopt_long(argc, argv, "", longs, nullptr)) != -1;) {
        switch (opt) {
        case model:
            c.model = parse_model(optarg);
            if (!c.model) usage_error(std::string("unknown model \"") + optarg + "\" (5170, 530 or 270)");
            break;
        case seed: c.seed = number<uint32_t>(optarg, "--seed"); break;
        case image: c.image_file = optarg; break;
        case write_image: c.write_image = optarg; break;
        case link: c.link = optarg; break;
        case log: c.options.log_path = optarg; break;
        case throttle:
            c.options.baud = optarg ? number<long>(optarg, "--throttle") : 9600;
            if (c.options.baud <= 0) usage_error("--throttle needs a baud rate above 0");
            break;
        case fault: {
            std::string error;
            std::optional<Fault> f = parse_fault(optarg, error);
            if (!f) usage_error("--fault " + std::string(optarg) + ": " + error);
            c.options.faults.push_back(*f);
            break;
        }
        case idle: {
            unsigned s = number<unsigned>(optarg, "--idle");
            if (s == 0) usage_error("--idle needs a number of seconds above 0");
            c.options.idle = std::chrono::seconds(s);
            break;
        }
        case random_faults: {
            std::string error;
            std::optional<RandomFaults> f = parse_random_faults(optarg, error);
            if (!f) usage_error("--random-faults " + std::string(optarg) + ": " + error);
            c.options.random = *f;
            break;
        }
        case fault_seed: random_seed = number<uint32_t>(optarg, "--fault-seed"); break;
        case transcript: c.options.transcript_path = optarg; break;
        case background: c.background = true; break;
        case help: std::fputs(usage, stdout); std::exit(0);
        default: usage_error(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    if (random_seed) c.options.random.seed = *random_seed;
    if (optind < argc) usage_error(std::string("unexpected argument \"") + argv[optind] + "\"");
    if (!c.model) usage_error("--model is missing");
    if (c.seed.has_value() == !c.image_file.empty()) usage_error("give either --seed or --image");
    return c;
}

// Serves until a signal, the other side closing or the idle limit. `ready` is
// called with the device path once it can be opened, or with an error.
int serve(const Config& c, void (*ready)(const std::string& device, bool ok)) {
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, sig);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);  // taken with sigtimedwait below

    std::unique_ptr<Simulator> sim;
    std::unique_ptr<DeviceLink> link;
    try {
        Image img = c.seed ? Image::from_seed(*c.model, *c.seed) : Image::from_file(*c.model, c.image_file);
        if (!c.write_image.empty()) img.save(c.write_image);
        sim = std::make_unique<Simulator>(std::move(img), c.options);
        if (!c.link.empty()) link = std::make_unique<DeviceLink>(c.link, sim->device());
    } catch (const std::exception& e) {
        ready(std::string("pabx-sim: ") + e.what(), false);
        return 1;
    }
    ready(sim->device(), true);

    const timespec tick{0, 100'000'000};
    while (!sim->wait(std::chrono::milliseconds(0))) {
        if (sigtimedwait(&stops, nullptr, &tick) > 0) break;
    }
    sim->stop();
    End end = sim->end();
    std::fprintf(stderr, "pabx-sim: %zu requests, %llu bytes received, %llu sent; %s%s%s\n",
                 sim->requests().size(), (unsigned long long)sim->bytes_received(),
                 (unsigned long long)sim->bytes_sent(), end == End::running ? "stopped" : to_string(end),
                 sim->error().empty() ? "" : ": ", sim->error().c_str());
    return end == End::failed ? 1 : 0;
}

void print_ready(const std::string& text, bool ok) {
    std::fprintf(ok ? stdout : stderr, "%s\n", text.c_str());
    std::fflush(ok ? stdout : stderr);
}

int ready_pipe = -1;

// In the background child: the path (or the error) goes to the waiting parent.
void tell_parent(const std::string& text, bool ok) {
    std::string msg = (ok ? "+" : "-") + text;
    [[maybe_unused]] ssize_t n = write(ready_pipe, msg.data(), msg.size());
    close(ready_pipe);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);  // so that $(pabx-sim ...) does not wait for us
    close(null);
}

int background(const Config& c) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) {
        std::perror("pabx-sim: cannot create a pipe");
        return 1;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("pabx-sim: cannot fork");
        return 1;
    }
    if (pid == 0) {
        close(p[0]);
        setsid();
        ready_pipe = p[1];
        std::_Exit(serve(c, tell_parent));
    }
    close(p[1]);
    std::string msg;
    char buf[512];
    for (ssize_t n; (n = read(p[0], buf, sizeof buf)) != 0;) {
        if (n > 0) msg.append(buf, n);
        else if (errno != EINTR) break;
    }
    close(p[0]);
    if (msg.empty()) {
        std::fprintf(stderr, "pabx-sim: the background simulator ended before it was ready\n");
        return 1;
    }
    print_ready(msg.substr(1), msg[0] == '+');
    return msg[0] == '+' ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Config c = parse(argc, argv);
    signal(SIGPIPE, SIG_IGN);
    return c.background ? background(c) : serve(c, print_ready);
}
