/*
 * Captures what a report routine writes to down_fp and splits it into lines. file_lines parks its
 * formatter in current, because file_lines_of accepts only a function without arguments, and
 * run_current then calls it in file mode. Both share these globals, so captures must not be
 * nested.
 */
#include "report/report_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "link/var.h"
#include "report/ramtbl2.h"

namespace {

mmc_formatter current;

void run_current() { current(TO_FILE); }

}  // namespace

void clear_image() {
    BACKUP0 = {};
    WORKING0 = {};
    BACKUP1 = {};
    WORKING1 = {};
    BACKUP2 = {};
    WORKING2 = {};
}

std::vector<std::string> file_lines_of(void (*write)()) {
    char* data = nullptr;
    size_t size = 0;
    down_fp = open_memstream(&data, &size);
    if (down_fp == nullptr) throw std::runtime_error("open_memstream failed");
    write();
    // Closing flushes the stream; only then are data and size valid to read.
    std::fclose(down_fp);
    down_fp = nullptr;
    const std::string text(data, size);
    std::free(data);

    std::vector<std::string> lines;
    if (text.empty()) return lines;
    if (text[0] != '\n') throw std::runtime_error("report text does not start with a line break");
    size_t start = 1;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> file_lines(mmc_formatter formatter) {
    current = formatter;
    return file_lines_of(run_current);
}
