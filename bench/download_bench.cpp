// Download benchmark: whole runs of qv_5170 and qv_270 against the simulator
// at 9600 bd on an 80x25 pseudo-terminal, and the report run on its own.
// Prints each figure beside its goal; exits 1 when a goal is not met, 2 when
// a run went wrong.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/main.h"
#include "link/rxtx.h"
#include "platform/machine.h"
#include "program_run.h"
#include "simulator.h"

namespace {

using namespace pabx_sim;
namespace fs = std::filesystem;

constexpr long BAUD = 9600;
constexpr uint32_t SEED = 1;
constexpr double CPU_GOAL = 0.01, WALL_GOAL = 1.01, REPORT_GOAL_MS = 5.0;

const char* const USAGE =
    "usage: download_bench [--help]\n"
    "Downloads a QV-5170H and a QV-270H database from the simulator at 9600 bd, each\n"
    "downloader on an 80x25 pseudo-terminal, then runs the QV-5170H report on its own.\n"
    "Goals: CPU / wall at most 0.01, wall / wire time at most 1.01, the report run\n"
    "under 5 ms. Prints MET or NOT MET per goal; exit status 1 when one is not met,\n"
    "2 when a run went wrong. Run it on a quiet machine.\n";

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

// One run of `program` for `model` in `dir` against a fresh simulator at BAUD.
Download download(const char* program, Model model, const fs::path& dir) {
    Options o;
    o.baud = BAUD;
    o.idle = std::chrono::seconds(60);
    Simulator sim(Image::from_seed(model, SEED), o);
    ProgramRun run = run_on_terminal(program, {"0", "report.txt"}, dir,
                                     {"QV_COM1=" + sim.device(), "QV_COM2=/nonexistent/qv-com2",
                                      "TERM=xterm-256color", "LANG=C.UTF-8"},
                                     std::chrono::seconds(300));
    sim.stop();
    const std::vector<uint8_t>& image = sim.image().bytes();
    if (run.status != 0)
        throw std::runtime_error(std::string(program) + " ended with status " + std::to_string(run.status) +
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
    s.screen_to_stderr = false;
    s.com[0] = s.com[1] = "";  // no line: the report needs none
    pc::machine::configure(s);
    start_up("0");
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

const char* verdict(bool met) { return met ? "MET" : "NOT MET"; }

// Prints a download's figures; whether both goals are met.
bool report_download(const char* name, const Download& d) {
    const double wire = double(d.wire_bytes) * 10.0 / BAUD;
    const double wall_ratio = d.run.wall / wire, cpu_ratio = d.run.cpu / d.run.wall;
    std::printf("%s at %ld bd: %zu requests, %llu bytes on the line\n", name, BAUD, d.requests,
                static_cast<unsigned long long>(d.wire_bytes));
    std::printf("  CPU / wall   %8.3f s / %7.3f s = %.4f   goal at most %.2f: %s\n", d.run.cpu, d.run.wall, cpu_ratio,
                CPU_GOAL, verdict(cpu_ratio <= CPU_GOAL));
    std::printf("  wall / wire  %8.3f s / %7.3f s = %.4f   goal at most %.2f: %s\n", d.run.wall, wire, wall_ratio,
                WALL_GOAL, verdict(wall_ratio <= WALL_GOAL));
    std::fflush(stdout);
    return cpu_ratio <= CPU_GOAL && wall_ratio <= WALL_GOAL;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        std::fputs(USAGE, help ? stdout : stderr);
        return help && argc == 2 ? 0 : 2;
    }
    char pattern[] = "/tmp/qv-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("download_bench: cannot make a work directory");
        return 2;
    }
    fs::path work = pattern;
    int status = 0;
    try {
        fs::create_directory(work / "5170");
        fs::create_directory(work / "270");
        std::printf("Downloads against pabx-sim (seed %u), each downloader on an 80x25 pseudo-terminal\n", SEED);
        std::fflush(stdout);
        bool met = report_download("QV-5170H", download(QV_PROGRAM_5170, Model::qv_5170, work / "5170"));
        met = report_download("QV-270H", download(QV_PROGRAM_270, Model::qv_270, work / "270")) && met;

        std::vector<double> report = report_runs(work / "5170", 5);
        const double first = report.front();
        std::sort(report.begin(), report.end());
        const double median = report[report.size() / 2];
        std::printf("QV-5170H report run %8.2f ms (median of 5; first %.2f ms)   goal under %.0f ms: %s\n", median,
                    first, REPORT_GOAL_MS, verdict(median < REPORT_GOAL_MS));
        met = met && median < REPORT_GOAL_MS;
        status = met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "download_bench: %s\n", e.what());
        status = 2;
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return status;
}
