/*
 * Publishes a text and the position to show it at. Trigger fills one shared payload and passes it
 * to the event manager.
 */
#pragma once
// Shows a floating hit text at a world position.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "framework/event_manager.h"

struct MzHitTextEvent {
    glm::vec3 Pos{0.0f};
    std::string Text;

    MzHitTextEvent() = default;
    MzHitTextEvent(std::string text, const glm::vec3& pos) : Pos(pos), Text(std::move(text)) {}

    static void Trigger(std::string text, const glm::vec3& pos) {
        // The text comes in by value and is moved on, so a temporary is not copied and a named
        // string is copied once, into the parameter.
        _e.Text = std::move(text);
        _e.Pos = pos;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Pos"] = Mazlo::Tools::Events::MzTraceValue(Pos);
        fields["Text"] = Mazlo::Tools::Events::MzTraceValue(Text);
    }

  private:
    static MzHitTextEvent _e;
};

inline MzHitTextEvent MzHitTextEvent::_e{};
