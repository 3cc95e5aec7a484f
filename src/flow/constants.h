#pragma once
// Game-wide constants: scene names, the leaderboard button's setting and the bot names of the
// leaderboard. The store keys and the enumerations payloads carry come from the framework's part
// of MzConstants, the shader property ids from the utilities' part.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/mz_constants.h"
#include "util/material_constants.h"

namespace MzConstants {

namespace Scenes {
inline constexpr std::string_view Loading = "Loading";
// Level scene N is this prefix followed by N in decimal ("Level 2").
inline constexpr std::string_view LevelPrefix = "Level ";
}  // namespace Scenes

namespace Enums {
// What a leaderboard button does with the leaderboard.
enum class ActivationType : std::int32_t { None = 0, Enable = 1, Disable = 2 };
constexpr auto MzEnumMembers(ActivationType) {
    return std::array<std::string_view, 3>{"None", "Enable", "Disable"};
}
}  // namespace Enums

// Names of the leaderboard's bot players.
namespace FakeData {
extern const std::array<std::string_view, 49> MaleNames;
extern const std::array<std::string_view, 48> FemaleNames;
}  // namespace FakeData

}  // namespace MzConstants
