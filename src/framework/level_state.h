#pragma once
// The states a level runs through, in order.

#include <array>
#include <cstdint>
#include <string_view>

enum class MzLevelState : std::int32_t { Start = 0, Load = 1, Progress = 2, End = 3 };
constexpr auto MzEnumMembers(MzLevelState) {
    return std::array<std::string_view, 4>{"Start", "Load", "Progress", "End"};
}
