#pragma once
// The spawn button. Its press reaches the level manager as a UI button event, which spawns a
// level 1 unit on the player's base and takes the price. When the fight starts the button hides
// itself.

#include "modes/merger/merger_control_button.h"

class MzMoSpawnButton : public MzMergerControlButton {};
