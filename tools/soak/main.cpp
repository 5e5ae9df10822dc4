// soak-driver: many downloads of the real programs against the simulator with
// random faults, each run classified; see tools/soak.sh.
#include <getopt.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "classify.h"
#include "image.h"
#include "run.h"

namespace {

namespace fs = std::filesystem;
using pabx_sim::Model;

const char usage[] =
    "usage: soak-driver --bin DIR [--runs N] [--jobs J] [--seed S] [--run R] [--work DIR] [--keep]\n"
    "Downloads with the programs in DIR (qv_5170, qv_530, qv_270, pabx-sim, qv-sample-db-*)\n"
    "against the simulator with random faults, and classifies each run.\n"
    "  --runs N   runs 0 to N-1 (default 1000)     --jobs J  at once (default: the cores)\n"
    "  --seed S   the soak's seed (default 1)      --run R   only run R, its files kept\n"
    "  --work DIR where the runs' folders go (default: a new folder in /tmp)\n"
    "  --keep     keep every run's folder (failing runs are always kept)\n"
    "  --limit S  a run still going after S seconds is a hang (default 60)\n";

const char* const COMMON = "nak=5,bad-checksum=5,flip=2,count=1,add=1";
const char* const RARE = ",drop=1,late-twice=0.5,held=0.5";  // one run in ten

struct Options {
    std::string bin, work;
    // An `only` of -1 means the whole soak; number() refuses negative values, so no --run argument
    // can give it.
    long runs = 1000, only = -1, seed = 1, limit = 60;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool keep = false;
};

[[noreturn]] void usage_error(const std::string& what) {
    std::fprintf(stderr, "soak-driver: %s\n%s", what.c_str(), usage);
    std::exit(2);
}

long number(const char* text, const char* option) {
    long v = -1;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), v);
    // from_chars stops at the first character it cannot use, so the test of *end refuses "12x". An
    // empty text or a value too big for long sets ec, and "-3" parses but fails the sign test.
    if (ec != std::errc() || *end != '\0' || v < 0) usage_error(std::string(option) + " needs a number of 0 or more");
    return v;
}

Options parse(int argc, char** argv) {
    static const option longs[] = {
        {"bin", required_argument, nullptr, 'b'},  {"runs", required_argument, nullptr, 'n'},
        {"jobs", required_argument, nullptr, 'j'}, {"seed", required_argument, nullptr, 's'},
        {"run", required_argument, nullptr, 'r'},  {"work", required_argument, nullptr, 'w'},
        {"keep", no_argument, nullptr, 'k'},       {"limit", required_argument, nullptr, 'l'},
        {"help", no_argument, nullptr, 'h'},       {nullptr, 0, nullptr, 0},
    };
    Options o;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "", longs, nullptr)) != -1;) {
        switch (c) {
        case 'b': o.bin = optarg; break;
        case 'n': o.runs = number(optarg, "--runs"); break;
        case 'j': o.jobs = unsigned(std::max(1L, number(optarg, "--jobs"))); break;
        case 's': o.seed = number(optarg, "--seed"); break;
        case 'r': o.only = number(optarg, "--run"); break;
        case 'w': o.work = optarg; break;
        case 'k': o.keep = true; break;
        case 'l': o.limit = std::max(1L, number(optarg, "--limit")); break;
        case 'h': std::fputs(usage, stdout); std::exit(0);
        default: usage_error(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    if (optind < argc) usage_error(std::string("unexpected argument \"") + argv[optind] + "\"");
    if (o.bin.empty()) usage_error("--bin is missing");
    // The program runs in its own folder: every path it gets is absolute.
    o.bin = fs::absolute(o.bin).string();
    // An empty work path must stay empty: main takes it as the order to make a new folder.
    if (!o.work.empty()) o.work = fs::absolute(o.work).string();
    return o;
}

// Everything a run is, from the soak's seed and its number.
struct RunSetup {
    long number;
    Model model;
    bool sample;       // the sample office's database, else random bytes
    uint32_t image_seed, fault_seed;
    bool rare;         // dropped bytes and late replies too
    std::string model_name() const { return model == Model::qv_5170 ? "5170" : model == Model::qv_530 ? "530" : "270"; }
};

// The mixing steps of splitmix64, cut to the low 32 bits: inputs that differ by one, such as
// neighbouring run numbers, give values with no visible relation.
uint32_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return uint32_t(x ^ (x >> 31));
}

RunSetup setup_of(long seed, long number) {
    static const Model models[] = {Model::qv_5170, Model::qv_530, Model::qv_270};
    const uint32_t h = mix(uint64_t(seed) << 32 | uint64_t(number));
    // Images come from a small pool, so that one clean run of each gives the reports.
    return {number, models[number % 3], (number / 3) % 2 == 0, 1 + mix(h) % 8, h, number % 10 == 9};
}

// The image and the report of a run without faults, made once per image.
class References {
public:
    References(const Options& o, std::string dir) : o_(o), dir_(std::move(dir)) {}

    // Returns the reference for the run's image, making it on the first call for that key. The
    // mutex guards only the map lookup, so workers that need different images make them at the
    // same time, while those that need the same one wait in call_once until it is done.
    soak::Expected get(const RunSetup& s) {
        std::shared_ptr<Entry> e;
        {
            std::lock_guard l(m_);
            std::shared_ptr<Entry>& slot = made_[key(s)];
            if (!slot) slot = std::make_shared<Entry>();
            e = slot;
        }
        std::call_once(e->once, [&] {
            try {
                e->value = make(s);
            } catch (const std::exception& x) {
                // An exception that left call_once would let the next caller run make() again.
                // Kept as text, it gives each caller for this image the same failure after one
                // attempt.
                e->error = x.what();
            }
        });
        if (!e->error.empty()) throw std::runtime_error(e->error);
        return e->value;
    }

    // Also names the image file, the log and the clean run's folder, so it must hold all that the
    // image depends on. The fault seed is left out because runs with different faults share one
    // image.
    std::string key(const RunSetup& s) const {
        return s.model_name() + (s.sample ? "-sample-" : "-random-") + std::to_string(s.image_seed);
    }
    std::string image_path(const RunSetup& s) const { return dir_ + "/" + key(s) + ".img"; }
    std::string program(const RunSetup& s) const { return o_.bin + "/qv_" + s.model_name(); }

private:
    struct Entry {
        std::once_flag once;
        soak::Expected value;
        std::string error;
    };

    soak::Expected make(const RunSetup& s) {
        const std::string key = this->key(s);
        const std::string img = image_path(s);
        if (s.sample) {
            const std::vector<std::string> argv{o_.bin + "/qv-sample-db-" + s.model_name(), "--seed",
                                                std::to_string(s.image_seed), img};
            if (soak::run_tool(argv, dir_ + "/" + key + ".log") != 0)
                throw std::runtime_error(argv[0] + " failed; see " + dir_ + "/" + key + ".log");
        } else {
            pabx_sim::Image::from_seed(s.model, s.image_seed).save(img);
        }
        const std::string run_dir = dir_ + "/clean-" + key;
        fs::create_directories(run_dir);
        soak::Plan plan{run_dir, program(s), o_.bin + "/pabx-sim",
                        {"--model", s.model_name(), "--image", img}, std::chrono::seconds(o_.limit)};
        soak::Outcome out = soak::run_download(plan);
        std::ifstream in(img, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        soak::Expected e{s.model, bytes.str(), ""};
        // An absent tmp.hex compares unequal to the image, so it is refused here too. Only a run
        // that reproduced the served bytes may supply the report that the others are measured
        // against.
        if (out.ended != soak::Outcome::Ended::exited || out.status != 0 || out.image != e.image || !out.report)
            throw std::runtime_error("a download without faults of " + img + " failed; see " + run_dir);
        e.report = *out.report;
        // Reached on success alone: after the throw above the folder stays, as the message points
        // to it.
        fs::remove_all(run_dir);
        return e;
    }

    // Held by reference: the Options must outlive this object, as main's do.
    const Options& o_;
    std::string dir_;
    std::mutex m_;
    std::map<std::string, std::shared_ptr<Entry>> made_;
};

struct Result {
    RunSetup run;
    soak::Verdict verdict;
    std::string dir;
};

}  // namespace

// Hands the runs to worker threads, then prints the failing and undetectable ones and a table of
// classes by model. Exits with 0 when no run failed, 1 when one hung, crashed or showed a defect,
// and 2 when the arguments are wrong or the soak could not be carried out.
int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::string work = o.work;
    if (work.empty()) {
        char pattern[] = "/tmp/qv-soak-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("soak-driver: cannot make a work folder");
            return 2;
        }
        work = pattern;
    }
    fs::create_directories(work);
    References refs(o, work);

    std::vector<long> numbers;
    // The number need not be below --runs: setup_of uses only the seed and the number, so a single
    // run gets the same image and fault seed as in the full soak.
    if (o.only >= 0) numbers.push_back(o.only);
    else for (long r = 0; r < o.runs; ++r) numbers.push_back(r);

    // Sized before the threads start and never resized, so each worker writes its own element
    // without a lock, and the printout follows run order whichever run ends first.
    std::vector<Result> results(numbers.size());
    std::atomic<std::size_t> next{0};
    std::mutex out;
    std::atomic<bool> broken{false};
    auto worker = [&] {
        // next++ gives each index to one worker. `broken` is tested before an index is taken, so
        // after an error the workers finish the run in hand and stop.
        for (std::size_t k; !broken && (k = next++) < numbers.size();) {
            const RunSetup s = setup_of(o.seed, numbers[k]);
            Result& r = results[k];
            r.run = s;
            r.dir = work + "/run-" + std::to_string(s.number);
            // An exception that left a thread's function would end the whole process, so it is
            // turned into a message and the `broken` flag.
            try {
                // Must come first: it puts the image file in place that the simulator is told to
                // use below.
                const soak::Expected expected = refs.get(s);
                fs::remove_all(r.dir);
                fs::create_directories(r.dir);
                soak::Plan plan{r.dir, refs.program(s), o.bin + "/pabx-sim",
                                {"--model", s.model_name(), "--image", refs.image_path(s),
                                 "--random-faults", std::string(COMMON) + (s.rare ? RARE : ""),
                                 "--fault-seed", std::to_string(s.fault_seed)},
                                std::chrono::seconds(o.limit)};
                r.verdict = soak::classify(soak::run_download(plan), expected);
            } catch (const std::exception& e) {
                std::lock_guard l(out);
                std::fprintf(stderr, "soak-driver: run %ld: %s\n", s.number, e.what());
                broken = true;
                return;
            }
            const bool keep = o.keep || o.only >= 0 || soak::fails(r.verdict.what);
            if (!keep) fs::remove_all(r.dir);
        }
    };
    std::vector<std::thread> workers;
    // No more threads than runs; with --runs 0 none starts, and the table of zeros ends in status
    // 0.
    for (unsigned j = 0; j < std::min<std::size_t>(o.jobs, numbers.size()); ++j) workers.emplace_back(worker);
    for (std::thread& t : workers) t.join();
    if (broken) return 2;

    // Counts per class and model.
    const char* const models[] = {"5170", "530", "270"};
    std::array<std::array<long, 3>, soak::CLASS_COUNT> counts{};
    bool failed = false;
    for (const Result& r : results) {
        // Model's values must run from 0 to 2 in the order of `models` above, or counts land under
        // the wrong heading.
        counts[int(r.verdict.what)][int(r.run.model)]++;
        const bool bad = soak::fails(r.verdict.what);
        failed = failed || bad;
        if (bad || r.verdict.what == soak::Class::undetectable) {
            std::printf("run %ld (qv_%s, %s image %u, fault seed %u%s): %s\n", r.run.number,
                        r.run.model_name().c_str(), r.run.sample ? "sample" : "random", r.run.image_seed,
                        r.run.fault_seed, r.run.rare ? ", rare faults" : "", soak::name_of(r.verdict.what));
            std::istringstream lines(r.verdict.detail);
            for (std::string line; std::getline(lines, line);) std::printf("    %s\n", line.c_str());
            if (fs::exists(r.dir)) std::printf("    files: %s\n", r.dir.c_str());
            std::printf("    repeat: tools/soak.sh --seed %ld --run %ld\n", o.seed, r.run.number);
        }
    }
    std::printf("\n%-14s %6s %6s %6s %6s\n", "class", models[0], models[1], models[2], "all");
    for (int c = 0; c < soak::CLASS_COUNT; ++c) {
        const auto& n = counts[c];
        std::printf("%-14s %6ld %6ld %6ld %6ld\n", soak::name_of(soak::Class(c)), n[0], n[1], n[2], n[0] + n[1] + n[2]);
    }
    std::printf("%zu runs, seed %ld: %s\n", results.size(), o.seed,
                failed ? "FAILED (a hang, a crash or a defect)" : "no hang, no crash, no defect");
    // Only a folder made by mkdtemp is removed, with its images and logs; one named with --work
    // stays, as does one that still has run folders.
    if (!failed && o.work.empty() && !o.keep && o.only < 0) {
        bool kept = false;
        for (const Result& r : results) kept = kept || fs::exists(r.dir);
        if (!kept) fs::remove_all(work);
    }
    return failed ? 1 : 0;
}
