// Download benchmark: a whole QV-5170H run of qv_5170 against the simulator,
// throttled to 9600 bd and unthrottled, and the report run on its own.
// Prints the figures beside their goals; exits 1 if a run went wrong.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/sub.h"
#include "link/main.h"
#include "link/rxtx.h"
#include "link/var.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "program_run.h"
#include "simulator.h"

namespace {

using namespace pabx_sim;
namespace fs = std::filesystem;

constexpr long BAUD = 9600;
constexpr uint32_t SEED = 1;

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Download {
    ProgramRun run;
    uint64_t wire_bytes;
    std::size_t requests;
};

// One run of the downloader in `dir` against a fresh simulator.
Download download(const fs::path& dir, long baud) {
    Options o;
    o.baud = baud;
    o.idle = std::chrono::seconds(60);
    Simulator sim(Image::from_seed(Model::qv_5170, SEED), o);
    ProgramRun run = run_on_terminal(QV_PROGRAM, {"0", "report.txt"}, dir,
                                     {"QV_COM1=" + sim.device(), "QV_COM2=/nonexistent/qv-com2",
                                      "TERM=xterm-256color", "LANG=C.UTF-8"},
                                     std::chrono::seconds(300));
    sim.stop();
    const std::vector<uint8_t>& image = sim.image().bytes();
    if (run.status != 0)
        throw std::runtime_error("qv_5170 ended with status " + std::to_string(run.status) +
                                 (run.status < 0 ? " (killed after 300 s)" : ""));
    if (file_text(dir / "tmp.hex") != std::string(image.begin(), image.end()))
        throw std::runtime_error("tmp.hex in " + dir.string() + " differs from the simulator's image");
    return {run, sim.bytes_received() + sim.bytes_sent(), sim.requests().size()};
}

// The report run (DISP_FILE) in this process over the tmp.hex in `dir`;
// milliseconds of each of `times` runs.
std::vector<double> report_runs(const fs::path& dir, int times) {
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    pc::machine::settings s = pc::machine::from_environment();
    s.terminal = false;
    pc::machine::configure(s);
    // The start-up steps of qv_5170 that the report relies on (screen, box
    // characters, colours, blanks); the comparison below catches a missing one.
    set_video_ram();
    english_font();
    color = 1;
    color_set();
    std::memset(bblank, ' ', 50);
    bblank[50] = '\0';
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        int ok = DISP_FILE("report-alone.txt");
        auto t1 = std::chrono::steady_clock::now();
        if (ok != 1) throw std::runtime_error("the report run in " + dir.string() + " failed");
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    pc::machine::power_off();
    fs::current_path(previous);
    if (file_text(dir / "report-alone.txt") != file_text(dir / "report.txt"))
        throw std::runtime_error("the report run alone wrote another report than qv_5170");
    return ms;
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

int main() {
    char pattern[] = "/tmp/qv-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("download_bench: cannot make a work directory");
        return 1;
    }
    fs::path work = pattern;
    int status = 0;
    try {
        fs::create_directory(work / "throttled");
        fs::create_directory(work / "unthrottled");
        std::printf("QV-5170H download against pabx-sim (seed %u), qv_5170 on an 80x25 pseudo-terminal\n", SEED);
        std::fflush(stdout);

        Download slow = download(work / "throttled", BAUD);
        double wire = slow.wire_bytes * 10.0 / BAUD;
        double wall_ratio = slow.run.wall / wire, cpu_ratio = slow.run.cpu / slow.run.wall;
        std::printf("throttled to %ld bd: %zu requests, %llu bytes on the line\n", BAUD, slow.requests,
                    (unsigned long long)slow.wire_bytes);
        std::printf("  wall / wire    %8.3f s / %.3f s = %.4f   goal at most 1.02: %s\n", slow.run.wall, wire,
                    wall_ratio, verdict(wall_ratio <= 1.02));
        std::printf("  CPU / wall     %8.3f s / %.3f s = %.4f   goal at most 0.02: %s\n", slow.run.cpu,
                    slow.run.wall, cpu_ratio, verdict(cpu_ratio <= 0.02));
        std::fflush(stdout);

        Download fast = download(work / "unthrottled", 0);
        std::vector<double> report = report_runs(work / "unthrottled", 5);
        double first = report.front();
        std::sort(report.begin(), report.end());
        double median = report[report.size() / 2];
        std::printf("unthrottled:\n");
        std::printf("  whole run      %8.3f s (CPU %.3f s)\n", fast.run.wall, fast.run.cpu);
        std::printf("  report run     %8.2f ms (median of 5; first %.2f ms)   goal under 20 ms: %s\n", median,
                    first, verdict(median < 20));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "download_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return status;
}
