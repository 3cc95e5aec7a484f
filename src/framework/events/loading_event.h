/*
 * Publishes the load progress by storing it in one shared payload and passing that to the event
 * manager.
 */
#pragma once
// Progress of the level being loaded, 0 to 1, for the loading screen.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

struct MzLoadingEvent {
    float Progress = 0;

    static void UpdateProgress(float progress) {
        // Stored as given, without clamping, so the caller keeps it in range.
        _e.Progress = progress;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Progress"] = Mazlo::Tools::Events::MzTraceValue(Progress);
    }

  private:
    static MzLoadingEvent _e;
};

inline MzLoadingEvent MzLoadingEvent::_e{};
