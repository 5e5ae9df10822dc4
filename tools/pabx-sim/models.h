// The telephone-system models the simulator can play, and their memory map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pabx_sim {

enum class Model { qv_5170, qv_530, qv_270 };

// One BACKUP region: where it lies in the system's memory and how long it is.
struct Region {
    uint32_t base;
    uint32_t size;
    uint32_t last() const { return base + size - 1; }
};

struct ModelInfo {
    Model model;
    const char* name;               // "QV-5170H"
    std::array<Region, 3> backup;   // BACKUP0, BACKUP1, BACKUP2
    int requests;                   // requests of a download without faults
    std::size_t image_size() const { return backup[0].size + backup[1].size + backup[2].size; }
};

const ModelInfo& model_info(Model model);

// "5170", "530", "270" or the full name ("QV-5170H"), in any case.
std::optional<Model> parse_model(std::string_view text);

}  // namespace pabx_sim
