#include "modes/merger/fight_button.h"

void MzFightButton::Fight() {
    MzGameSpecificEvents::MzMergerSpecificEvents::Trigger(
        MzMergerConstants::Enums::MergerSpecificEvents::Fight);
}

void MzFightButton::Execute() {
    // The press goes out first: the fight hides this button, and with it its click listeners.
    MzMergerControlButton::Execute();
    Fight();
}
