/*
 * Publishes requests that change how fast game time runs. Each static request method picks an
 * action, sets the time that goes with it in one shared payload and passes that to the event
 * manager.
 */
#pragma once
// Requests to the global time scale: slow motion, fast motion, real time, stop.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

enum class GlobalTimeEvents : std::int32_t {
    DoSlowMotion = 0,
    DoFastMotion = 1,
    DoRealTime = 2,
    StopTime = 3
};
constexpr auto MzEnumMembers(GlobalTimeEvents) {
    return std::array<std::string_view, 4>{"DoSlowMotion", "DoFastMotion", "DoRealTime",
                                           "StopTime"};
}

struct MzGlobalTimeManagerEvent {
    GlobalTimeEvents Event{};
    // Has a meaning only for slow and fast motion, which take it from the caller unchecked; the
    // other two requests set it to 0.
    float NormalizeTime = 0;

    static void DoSlowMotion(float normalizeTime) {
        _e.Event = GlobalTimeEvents::DoSlowMotion;
        _e.NormalizeTime = normalizeTime;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void DoFastMotion(float normalizeTime) {
        _e.Event = GlobalTimeEvents::DoFastMotion;
        _e.NormalizeTime = normalizeTime;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void DoRealTime() {
        _e.Event = GlobalTimeEvents::DoRealTime;
        // Cleared because the payload is shared: after DoSlowMotion(0.5) the 0.5 would otherwise
        // go out with this request too.
        _e.NormalizeTime = 0;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void StopTime() {
        _e.Event = GlobalTimeEvents::StopTime;
        // Cleared for the same reason as in DoRealTime, so a stop carries no leftover time.
        _e.NormalizeTime = 0;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["NormalizeTime"] = Mazlo::Tools::Events::MzTraceValue(NormalizeTime);
    }

  private:
    static MzGlobalTimeManagerEvent _e;
};

inline MzGlobalTimeManagerEvent MzGlobalTimeManagerEvent::_e{};
