#pragma once
// Game-wide constants needed below the game flow: the persistent store keys and the enumerations
// payloads carry. MzConstants is a namespace so that higher layers add their own groups to it.

#include <array>
#include <cstdint>
#include <string_view>

namespace MzConstants {

namespace MzData::MzPrefs {
inline constexpr std::string_view UserData = "MzUserData";
inline constexpr std::string_view PlayerWinCount = "MzPlayerWinCount";
inline constexpr std::string_view LevelNumber = "MzLevelNumber";
inline constexpr std::string_view Level = "MzLevel";
inline constexpr std::string_view Points = "MzPoints";
}  // namespace MzData::MzPrefs

namespace Enums {
enum class GameEvents : std::int32_t {
    LevelStart = 0,
    Pause = 1,
    Unpause = 2,
    LevelComplete = 3,
    LevelFailed = 4
};
constexpr auto MzEnumMembers(GameEvents) {
    return std::array<std::string_view, 5>{"LevelStart", "Pause", "Unpause", "LevelComplete",
                                           "LevelFailed"};
}
}  // namespace Enums

}  // namespace MzConstants
