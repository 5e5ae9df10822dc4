// The sample database of a small office, generated from a seed.
#pragma once

#include <cstdint>
#include <string>

// Fills the BACKUP regions with the sample database of `seed`: the same seed
// gives the same bytes (and QV-5170H and QV-530H the same database).
void fill_sample_database(std::uint32_t seed);

// Writes the BACKUP regions to `path`, laid out like "tmp.hex". On failure
// removes what it wrote and throws std::runtime_error naming the path and why.
void write_image(const std::string& path);
