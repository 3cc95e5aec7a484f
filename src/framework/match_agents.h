#pragma once
// The two sides of a tic-tac-toe match. The match manager names it
// TicTacToeMatchManager::MatchAgents; it lives here because payloads carry it.

#include <array>
#include <cstdint>
#include <string_view>

enum class MatchAgents : std::int32_t { Player = 0, Opponent = 1 };
constexpr auto MzEnumMembers(MatchAgents) {
    return std::array<std::string_view, 2>{"Player", "Opponent"};
}
