// DOS text-mode streams: LF is written as CR LF and CR LF is read back as LF.
#pragma once

#include <cstdio>

namespace pc::hw {

// Opens `name` with a C library mode without "b". `write_failed` runs before a
// failing write is reported to the caller (DOS's critical-error path).
FILE* open_text_stream(const char* name, const char* mode, void (*write_failed)());

}  // namespace pc::hw
