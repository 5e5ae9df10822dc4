// Compile-time checks of the database layout against the documented offsets.
// Included only by the files that declare the regions.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "models/model.h"

namespace layout {

constexpr std::string_view model = MODEL_NAME;
static_assert(model == "QV-5170H" || model == "QV-530H" || model == "QV-270H",
              "the layout checks know the QV-5170H, QV-530H and QV-270H");

// The documented offset of this model: QV-530H has the offsets of QV-5170H.
constexpr std::size_t at(std::size_t qv5170, std::size_t qv270) {
    return model == "QV-270H" ? qv270 : qv5170;
}

template <typename T>
constexpr bool packed = std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T> &&
                        alignof(T) == 1;

}  // namespace layout

#define AT(region, member, qv5170, qv270) \
    static_assert(offsetof(region, member) == layout::at(qv5170, qv270), #member)
#define FIELD(record, member, offset) static_assert(offsetof(record, member) == (offset), #member)
