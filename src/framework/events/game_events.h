/*
 * Publishes one game-wide enum value: Trigger stores it in a shared static instance and passes
 * that to the event manager.
 */
#pragma once
// Game-wide moments (level start, pause, ...). Nothing in this game publishes or handles them.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "framework/mz_constants.h"

namespace MzGameSpecificEvents {

struct GameEvents {
    MzConstants::Enums::GameEvents gameEvents{};

    GameEvents() = default;
    explicit GameEvents(MzConstants::Enums::GameEvents events) : gameEvents(events) {}

    static void Trigger(MzConstants::Enums::GameEvents gameEvents) {
        e.gameEvents = gameEvents;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["gameEvents"] = Mazlo::Tools::Events::MzTraceValue(gameEvents);
    }

  private:
    static GameEvents e;
};

// Defined outside the struct because the type is still incomplete inside its own body; inline lets
// several source files include this and share one instance.
inline GameEvents GameEvents::e{};

}  // namespace MzGameSpecificEvents
