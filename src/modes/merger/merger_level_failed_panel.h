#pragma once
// The level-failed panel of a merge level: Restart and Home both reload the current level once
// the panel has closed; after Home it waits on its home screen for Play.

#include "ui/level_failed_panel.h"

class MzMergerLevelFailedPanel : public MzLevelFailedPanel {
  protected:
    void RestartButtonPressed() override;
    void HomeButtonPressed() override;
};
