#pragma once
// A named event: scene designers connect a control to any reaction by a shared name (ExecuteEvent
// publishes it, MzEventListener reacts to it).

#include <string>
#include <utility>

#include "framework/event_manager.h"

namespace Mazlo::Tools::Events {

struct MzGameEvent {
    std::string EventName;

    MzGameEvent() = default;
    explicit MzGameEvent(std::string eventName) : EventName(std::move(eventName)) {}

    static void Trigger(std::string eventName);

    void TraceFields(MzTraceJson& fields) const { fields["EventName"] = EventName; }

  private:
    static MzGameEvent _e;
};

inline MzGameEvent MzGameEvent::_e{};

inline void MzGameEvent::Trigger(std::string eventName) {
    _e.EventName = std::move(eventName);
    MzEventManager::TriggerEvent(_e);
}

}  // namespace Mazlo::Tools::Events
