/*
 * Publishes the order for the opponent to kick: KickToTarget writes the delay into one shared
 * payload and passes that to the event manager. The target itself is not part of the event.
 */
#pragma once
// The opponent's kicker is to kick at the target after a delay.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

enum class TicTacToeOpponentEvents : std::int32_t { KickToTarget = 0 };
constexpr auto MzEnumMembers(TicTacToeOpponentEvents) {
    return std::array<std::string_view, 1>{"KickToTarget"};
}

struct TicTacToeOpponentEvent {
    TicTacToeOpponentEvents Event{};
    float delay = 0;

    static void KickToTarget(float delay) {
        _e.Event = TicTacToeOpponentEvents::KickToTarget;
        // Only carried along: the event is published at once, and the waiting is left to the
        // receiver.
        _e.delay = delay;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["delay"] = Mazlo::Tools::Events::MzTraceValue(delay);
    }

  private:
    static TicTacToeOpponentEvent _e;
};

inline TicTacToeOpponentEvent TicTacToeOpponentEvent::_e{};
