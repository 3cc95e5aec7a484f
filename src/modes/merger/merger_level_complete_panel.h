#pragma once
// The level-complete panel of a merge level. Every button advances the stored level and its number
// at once and loads the next level scene once the panel has closed (a won level is never played
// again, so its win and reward count once): Next and Restart go straight on, Home shows the next
// level on its home screen, waiting for Play. Only the first press of a closing counts: a second
// tap while the panel scales out neither skips a level nor changes what is loaded.

#include "ui/level_complete_panel.h"

class MzMergerLevelCompletePanel : public MzLevelCompletePanel {
  protected:
    void NextButtonPressed() override;
    void RestartButtonPressed() override;
    void HomeButtonPressed() override;

  private:
    void Advance(bool toHomeScreen);
};
