#pragma once
// Opens (Enable) or closes (Disable, None) the leaderboard.

#include "flow/constants.h"
#include "framework/ui_button.h"

class MzLeaderboardButton : public MzUIButton {
  public:
    MzConstants::Enums::ActivationType activationType = MzConstants::Enums::ActivationType::None;

    MzConstants::Enums::ActivationType ActivationType() const { return activationType; }
};
