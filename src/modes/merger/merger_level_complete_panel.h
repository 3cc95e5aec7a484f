#pragma once
// The level-complete panel of a merge level. Next and Home advance the stored level and its
// number at once and load the next level scene once the panel has closed; Restart reloads the
// current level. Only the first press of a closing counts: a second tap while the panel scales
// out neither skips a level nor changes what is loaded.

#include "ui/level_complete_panel.h"

class MzMergerLevelCompletePanel : public MzLevelCompletePanel {
  protected:
    void NextButtonPressed() override;
    void RestartButtonPressed() override;
    void HomeButtonPressed() override;
};
