/*
 * Publishes the new level state through one shared payload. The event does not carry the state
 * before it, so a receiver that needs the transition has to remember the last state itself.
 */
#pragma once
// The level's lifecycle state changed (Start, Load, Progress, End).

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "framework/level_state.h"

struct MzLevelStateEvent {
    MzLevelState State{};

    static void Trigger(MzLevelState state) {
        _e.State = state;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["State"] = Mazlo::Tools::Events::MzTraceValue(State);
    }

  private:
    static MzLevelStateEvent _e;
};

inline MzLevelStateEvent MzLevelStateEvent::_e{};
