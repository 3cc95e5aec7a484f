#pragma once
// Game-wide constants: scene names, the leaderboard button's setting and the bot names of the
// leaderboard. The store keys and the enumerations payloads carry come from the framework's part
// of MzConstants, the shader property ids from the utilities' part.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/mz_constants.h"
#include "util/material_constants.h"

namespace MzConstants {

namespace Scenes {
inline constexpr std::string_view Loading = "Loading";
// Level scene N is this prefix followed by N in decimal ("Level 2").
inline constexpr std::string_view LevelPrefix = "Level ";
}  // namespace Scenes

// Every key the game keeps in the persistent store. Integers use the integer slot, texts the text
// slot; no key is written with both.
//
//   key                               value                          absent means
//   "MzLevel"                         level scene index              1
//   "MzLevelNumber"                   level number shown             1
//   "MzPoints"                        points balance                 0
//   "MzPlayerWinCount"                levels won                     0
//   "MzUserData"                      the player profile, JSON text  no profile chosen yet
//   "RequiredPointsToSpawn" + sport   current price of a spawn       -1 (no price yet)
//   base type + " " + base id         a tile board, JSON text        empty board
//
// The first five are MzData::MzPrefs; the last two are made by the operations below. The
// leaderboard client keeps its own player identity under a key of its own.
namespace MzData {
// "RequiredPointsToSpawn" directly followed by the sport's member name ("...Football").
std::string RequiredPointsToSpawnKey(std::string_view sportName);
// The board's type name, one space and its id in decimal ("Player 1").
std::string BoardKey(std::string_view baseTypeName, int baseId);
}  // namespace MzData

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
