/*
 * Listens for merge events while the button is enabled and answers the fight event by disabling
 * it. Enabling and disabling both run the framework button's own step first.
 */
#include "modes/merger/merger_control_button.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"

using namespace Mazlo::Tools::Events;
using MzGameSpecificEvents::MzMergerSpecificEvents;
using MzMergerConstants::Enums::MergerSpecificEvents;

void MzMergerControlButton::OnEnable() {
    MzUIButton::OnEnable();
    MzEventStartListening<MzMergerSpecificEvents>(this);
}

void MzMergerControlButton::OnDisable() {
    MzUIButton::OnDisable();
    MzEventStopListening<MzMergerSpecificEvents>(this);
}

void MzMergerControlButton::OnMzEvent(MzMergerSpecificEvents e) {
    switch (e.vexloEvents) {
        case MergerSpecificEvents::Fight:
            DisableButton();
            return;
        // Listed so that a spawn event passes without effect; otherwise it would reach the throw
        // below.
        case MergerSpecificEvents::SpawnMergeableObject:
            return;
    }
    throw std::out_of_range("vexloEvents " + std::to_string(static_cast<int>(e.vexloEvents)));
}
