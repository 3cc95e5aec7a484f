#include "modes/merger/merger_control_button.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"
#include "platform/core/unknown_value.h"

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
        case MergerSpecificEvents::SpawnMergeableObject:
            return;
    }
    engine::ThrowUnknownValue("vexloEvents", e.vexloEvents);
}
