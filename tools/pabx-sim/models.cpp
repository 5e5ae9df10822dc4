/*
 * Gathers the memory layout of three models into one constant table and finds an entry by enum
 * value or by text. The configuration headers define the same names, so a macro reads them through
 * the namespace it is given and adds the fixed region bases. The table is built from constants and
 * not changed afterwards, so the references handed out stay valid.
 */
#include "models.h"

#include <algorithm>
#include <cctype>
#include <string>

// Each model's configuration in a namespace of its own, so all three fit in one program.
namespace cfg_5170 {
#include "models/qv_5170.h"
}
namespace cfg_530 {
#include "models/qv_530.h"
}
namespace cfg_270 {
#include "models/qv_270.h"
}

namespace pabx_sim {
namespace {

#define PABX_SIM_MODEL(id, cfg)                                                       \
    ModelInfo{id, cfg::MODEL_NAME,                                                    \
              {Region{0x0000, cfg::DOC_BACKUP0_SIZE}, Region{0x7000, cfg::DOC_BACKUP1_SIZE}, \
               Region{0xE000, cfg::DOC_BACKUP2_SIZE}},                                \
              cfg::DOC_REQUEST_COUNT}

// Keep the rows in the order of enum Model, because model_info uses the enum value as the index.
const ModelInfo models[] = {
    PABX_SIM_MODEL(Model::qv_5170, cfg_5170),
    PABX_SIM_MODEL(Model::qv_530, cfg_530),
    PABX_SIM_MODEL(Model::qv_270, cfg_270),
};
#undef PABX_SIM_MODEL

// Stops the build if a header's sizes and last addresses disagree: 100h bytes from 7000h must end
// at 70FFh.
static_assert(0x0000 + cfg_5170::DOC_BACKUP0_SIZE - 1 == cfg_5170::DOC_BACKUP0_LAST &&
              0x7000 + cfg_5170::DOC_BACKUP1_SIZE - 1 == cfg_5170::DOC_BACKUP1_LAST &&
              0xE000 + cfg_5170::DOC_BACKUP2_SIZE - 1 == cfg_5170::DOC_BACKUP2_LAST);
static_assert(0x0000 + cfg_270::DOC_BACKUP0_SIZE - 1 == cfg_270::DOC_BACKUP0_LAST &&
              0x7000 + cfg_270::DOC_BACKUP1_SIZE - 1 == cfg_270::DOC_BACKUP1_LAST &&
              0xE000 + cfg_270::DOC_BACKUP2_SIZE - 1 == cfg_270::DOC_BACKUP2_LAST);

}  // namespace

const ModelInfo& model_info(Model model) {
    return models[static_cast<int>(model)];
}

std::optional<Model> parse_model(std::string_view text) {
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
    for (const ModelInfo& m : models) {
        std::string full = m.name;                        // QV-5170H
        // Cuts three characters in front and one behind: "QV-5170H" has 8, so substr(3, 4) gives
        // "5170".
        std::string digits = full.substr(3, full.size() - 4);  // 5170
        if (t == full || t == digits) return m.model;
    }
    return std::nullopt;
}

}  // namespace pabx_sim
