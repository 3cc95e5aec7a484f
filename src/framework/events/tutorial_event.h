/*
 * Publishes tutorial steps through one shared payload. The named methods each write a fixed step,
 * while Trigger takes the step as an argument. No step number travels along, so the receiver has
 * to keep track of where the tutorial stands.
 */
#pragma once
// Steps of the tutorial: start, next, previous, end.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

enum class MzTutorialEventType : std::int32_t {
    StartTutorial = 0,
    Next = 1,
    Previous = 2,
    EndTutorial = 3
};
constexpr auto MzEnumMembers(MzTutorialEventType) {
    return std::array<std::string_view, 4>{"StartTutorial", "Next", "Previous", "EndTutorial"};
}

struct MzTutorialEvent {
    // Starts as StartTutorial, value 0, in a default-constructed event.
    MzTutorialEventType TutorialEvent{};

    MzTutorialEvent() = default;
    explicit MzTutorialEvent(MzTutorialEventType tutorialEvent) : TutorialEvent(tutorialEvent) {}

    static void StartTutorial() {
        _e.TutorialEvent = MzTutorialEventType::StartTutorial;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void Next() {
        _e.TutorialEvent = MzTutorialEventType::Next;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void Previous() {
        _e.TutorialEvent = MzTutorialEventType::Previous;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void EndTutorial() {
        _e.TutorialEvent = MzTutorialEventType::EndTutorial;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    // For callers that hold the step as a value; Trigger(MzTutorialEventType::Next) publishes the
    // same content as Next(). The value is passed on without a check of the step order.
    static void Trigger(MzTutorialEventType tutorialEvent) {
        _e.TutorialEvent = tutorialEvent;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["TutorialEvent"] = Mazlo::Tools::Events::MzTraceValue(TutorialEvent);
    }

  private:
    static MzTutorialEvent _e;
};

inline MzTutorialEvent MzTutorialEvent::_e{};
