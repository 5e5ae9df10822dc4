// Simulated telephone systems for the tests: faults as pabx-sim --fault takes
// them, images with blocks of zeros, and the image served as the bytes of the
// image file a download writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulator.h"

// Throws on a spec that pabx-sim would refuse.
inline std::vector<pabx_sim::Fault> parsed_faults(const std::vector<const char*>& specs) {
    std::vector<pabx_sim::Fault> faults;
    for (const char* spec : specs) {
        std::string error;
        const auto f = pabx_sim::parse_fault(spec, error);
        if (!f) throw std::runtime_error(std::string(spec) + ": " + error);
        faults.push_back(*f);
    }
    return faults;
}

inline pabx_sim::Fault parsed_fault(const char* spec) { return parsed_faults({spec}).front(); }

// `image` with blocks `zero_blocks` (from 1) of its first area all zeros: their
// offset in the image is their address.
inline pabx_sim::Image with_zero_blocks(const pabx_sim::Image& image, const std::vector<int>& zero_blocks) {
    std::vector<uint8_t> content = image.bytes();
    for (int b : zero_blocks) std::fill_n(content.begin() + 128 * (b - 1), 128, 0);
    return pabx_sim::Image::from_bytes(image.model(), std::move(content));
}

inline std::string image_of(const pabx_sim::Simulator& sim) {
    const std::vector<uint8_t>& image = sim.image().bytes();
    return std::string(image.begin(), image.end());
}
