// The memory a simulated telephone system answers from: its three BACKUP
// regions, held back to back as in the downloader's image file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "models.h"

namespace pabx_sim {

class Image {
public:
    // Every byte drawn from a generator seeded with `seed`: the same seed gives
    // the same bytes on every run (models of the same sizes share their image).
    static Image from_seed(Model model, uint32_t seed);
    // A file laid out like the image file (the regions back to back, no header).
    // Throws std::runtime_error when it cannot be read or has the wrong size.
    static Image from_file(Model model, const std::string& path);
    // These bytes, laid out like the image file. Throws std::runtime_error on a wrong size.
    static Image from_bytes(Model model, std::vector<uint8_t> bytes);

    // Writes the image file; throws std::runtime_error on failure.
    void save(const std::string& path) const;

    Model model() const { return model_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    // The bytes of system addresses first..last, when they lie in one region.
    std::optional<std::span<const uint8_t>> block(uint32_t first, uint32_t last) const;

private:
    Image(Model model, std::vector<uint8_t> bytes) : model_(model), bytes_(std::move(bytes)) {}
    Model model_;
    std::vector<uint8_t> bytes_;
};

}  // namespace pabx_sim
