#pragma once
// The two sides of a merge fight: the player's fighters (from the player's base and any allies)
// against the enemy's.

#include <array>
#include <cstdint>
#include <string_view>

enum class FightSide : std::int32_t { Player = 0, Enemy = 1 };
constexpr auto MzEnumMembers(FightSide) {
    return std::array<std::string_view, 2>{"Player", "Enemy"};
}

// How a fight ended, for the referee's report.
enum class FightOutcome : std::int32_t { Complete = 0, Failed = 1, Draw = 2 };
constexpr auto MzEnumMembers(FightOutcome) {
    return std::array<std::string_view, 3>{"Complete", "Failed", "Draw"};
}
