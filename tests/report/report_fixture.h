// Runs report formatters into memory and hands back their lines.
#pragma once

#include <string>
#include <vector>

#include "report/down_ut.h"

// Every region of the database image back to zero.
void clear_image();

// The lines a formatter writes in file mode, each without its leading line break.
std::vector<std::string> file_lines(mmc_formatter formatter);
// The same for any routine that writes to the report stream.
std::vector<std::string> file_lines_of(void (*write)());
