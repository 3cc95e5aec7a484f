#pragma once
// Merge-mode constants needed below the mode: the enumeration its payload carries.
// MzMergerConstants is a namespace so that the mode adds its own groups to it.

#include <array>
#include <cstdint>
#include <string_view>

namespace MzMergerConstants::Enums {
enum class MergerSpecificEvents : std::int32_t { Fight = 0, SpawnMergeableObject = 1 };
constexpr auto MzEnumMembers(MergerSpecificEvents) {
    return std::array<std::string_view, 2>{"Fight", "SpawnMergeableObject"};
}
}  // namespace MzMergerConstants::Enums
