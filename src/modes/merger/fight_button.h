#pragma once
// The fight button. A press is first published as a UI button event (the level manager stops the
// dragging), then starts the fight: every unit of every storing base spawns its fighter, and the
// spawn and fight buttons hide themselves. Fight() starts the fight without a press, for other
// cues of the level content.

#include "modes/merger/merger_control_button.h"

class MzFightButton : public MzMergerControlButton {
  public:
    void Fight();

  protected:
    void Execute() override;
};
