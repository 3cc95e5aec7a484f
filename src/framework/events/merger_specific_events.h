/*
 * Publishes one merge-mode enum value: Trigger stores it in the shared static instance and hands
 * that to the event manager. Instances built with the constructor are separate and leave the
 * shared one untouched.
 */
#pragma once
// Merge-mode moments: the fight starts, a unit is to be spawned.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "framework/merger_constants.h"

namespace MzGameSpecificEvents {

struct MzMergerSpecificEvents {
    MzMergerConstants::Enums::MergerSpecificEvents vexloEvents{};

    MzMergerSpecificEvents() = default;
    // explicit keeps a bare enum value from turning into an event by implicit conversion.
    explicit MzMergerSpecificEvents(MzMergerConstants::Enums::MergerSpecificEvents events)
        : vexloEvents(events) {}

    static void Trigger(MzMergerConstants::Enums::MergerSpecificEvents vexloEvents) {
        e.vexloEvents = vexloEvents;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["vexloEvents"] = Mazlo::Tools::Events::MzTraceValue(vexloEvents);
    }

  private:
    static MzMergerSpecificEvents e;
};

inline MzMergerSpecificEvents MzMergerSpecificEvents::e{};

}  // namespace MzGameSpecificEvents
