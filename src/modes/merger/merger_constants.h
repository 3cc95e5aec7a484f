#pragma once
// The merge mode's constants: the store key prefix of the spawn price and the sports a unit can
// belong to. The payload enumeration MergerSpecificEvents lives in the framework's part of
// MzMergerConstants.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/merger_constants.h"

namespace MzMergerConstants {

namespace Prefs {
// Followed directly by the sport's name: "RequiredPointsToSpawnFootball".
inline constexpr std::string_view RequiredPointsToSpawn = "RequiredPointsToSpawn";
}  // namespace Prefs

namespace Enums {
enum class Sports : std::int32_t { Football = 10, Punching = 11, BasketBall = 12 };

// The member's name; a value without a member gives its number in decimal ("0" before the first
// merge level of a run has set the sport).
inline std::string SportName(Sports sport) {
    switch (sport) {
        case Sports::Football:
            return "Football";
        case Sports::Punching:
            return "Punching";
        case Sports::BasketBall:
            return "BasketBall";
    }
    return std::to_string(static_cast<std::int32_t>(sport));
}
}  // namespace Enums

}  // namespace MzMergerConstants

using Sports = MzMergerConstants::Enums::Sports;
