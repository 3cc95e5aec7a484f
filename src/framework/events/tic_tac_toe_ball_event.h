/*
 * Publishes a position for the ball: SetPosition writes it into one shared payload and passes that
 * to the event manager.
 */
#pragma once
// Places the ball.

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "framework/event_manager.h"

enum class TicTacToeBallEvents : std::int32_t { SetPosition = 0 };
constexpr auto MzEnumMembers(TicTacToeBallEvents) {
    return std::array<std::string_view, 1>{"SetPosition"};
}

struct TicTacToeBallEvent {
    TicTacToeBallEvents Event{};
    glm::vec3 pos{0.0f};

    static void SetPosition(const glm::vec3& pos) {
        _e.Event = TicTacToeBallEvents::SetPosition;
        // The parameter hides the field of the same name; a static method has no object of its
        // own, so the field is reached through _e.
        _e.pos = pos;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["pos"] = Mazlo::Tools::Events::MzTraceValue(pos);
    }

  private:
    static TicTacToeBallEvent _e;
};

inline TicTacToeBallEvent TicTacToeBallEvent::_e{};
