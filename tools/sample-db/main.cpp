// qv-sample-db-<model>: writes a sample database image for the simulator.

#include <getopt.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "models/model.h"
#include "sample_db.h"

namespace {

// Exits with 2, which sets a wrong call apart from the 1 that main returns when the image can't be
// written. Callers rely on it not returning: seed_of and main go on as if the check had passed.
[[noreturn]] void usage_error(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n(%s --help tells how to call it)\n", SAMPLE_DB_PROGRAM, what.c_str(),
                 SAMPLE_DB_PROGRAM);
    std::exit(2);
}

void print_usage() {
    std::printf(
        "usage: %s --seed N OUT\n"
        "Writes the database of a small office's %s, generated from N (0 to 4294967295),\n"
        "to the file OUT, laid out like the downloader's tmp.hex; the same N gives the same bytes.\n"
        "Example:\n"
        "  %s --seed 1 office.img\n"
        "  pabx-sim --model %s --image office.img --link /tmp/qv-com1 --background --idle 300\n"
        "  QV_COM1=/tmp/qv-com1 qv_%s 0 report.txt\n",
        SAMPLE_DB_PROGRAM, MODEL_NAME, SAMPLE_DB_PROGRAM, SAMPLE_DB_MODEL, SAMPLE_DB_MODEL);
}

// from_chars takes no sign or leading space and reports overflow, so "-1", "+1" and "4294967296"
// all end in usage_error. Comparing p with end catches trailing text such as "12x".
std::uint32_t seed_of(const char* text) {
    std::uint32_t v = 0;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || p != end || *text == '\0')
        usage_error(std::string("--seed needs a number from 0 to 4294967295, not \"") + text + "\"");
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    static const option longs[] = {
        {"seed", required_argument, nullptr, 's'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    std::optional<std::uint32_t> seed;
    // Silences getopt's own messages, so that a wrong option is reported once, by usage_error.
    opterr = 0;
    for (int opt; (opt = getopt_long(argc, argv, "", longs, nullptr)) != -1;) {
        switch (opt) {
        // A repeated --seed replaces the earlier value.
        case 's': seed = seed_of(optarg); break;
        case 'h': print_usage(); return 0;
        default: usage_error(std::string("unknown option or missing value: ") + argv[optind - 1]);
        }
    }
    if (!seed) usage_error("--seed is missing");
    // After the loop optind is the index of the first argument that is not an option; exactly one
    // must be left.
    if (optind == argc) usage_error("the output file is missing");
    if (optind + 1 < argc) usage_error(std::string("unexpected argument \"") + argv[optind + 1] + "\"");

    // Fills the tables in memory; nothing reaches the output file until write_image.
    fill_sample_database(*seed);
    try {
        write_image(argv[optind]);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s: %s\n", SAMPLE_DB_PROGRAM, e.what());
        return 1;
    }
    return 0;
}
