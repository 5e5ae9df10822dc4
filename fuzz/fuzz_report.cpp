// The whole report run in file mode over an arbitrary image of the model's
// size (a shorter input is filled up with zero bytes), into a memory stream.
// Every line must be a line break and exactly 79 characters. The screen is
// set up as the program's start-up leaves it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/sub.h"
#include "link/var.h"
#include "report/down_ut.h"
#include "report/ramtbl2.h"

// The screen the report run finds: set up by the program's start-up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_video_ram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const backup_area& area : BACKUP_AREAS) {
        const std::size_t n = std::min<std::size_t>(size, area.size);
        std::memcpy(area.start, data, n);
        std::memset(area.start + n, 0, area.size - n);
        data += n;
        size -= n;
    }

    char* text = nullptr;
    std::size_t length = 0;
    down_fp = open_memstream(&text, &length);
    if (down_fp == nullptr) std::abort();
    for (int k = 0; k < MMC_COUNT; ++k) MMC_FUNC[k](TO_FILE);
    std::fclose(down_fp);
    down_fp = nullptr;

    if (length == 0 || length % 80 != 0) std::abort();
    for (std::size_t at = 0; at < length; at += 80) {
        if (text[at] != '\n') std::abort();
        for (std::size_t k = 1; k < 80; ++k)
            if (text[at + k] == '\n' || text[at + k] == '\0') std::abort();
    }
    std::free(text);
    return 0;
}
