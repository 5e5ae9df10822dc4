// The image a simulator serves, as the bytes of the image file a download writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator.h"

inline std::string image_of(const pabx_sim::Simulator& sim) {
    const std::vector<uint8_t>& image = sim.image().bytes();
    return std::string(image.begin(), image.end());
}
