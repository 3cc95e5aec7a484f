/*
 * Publishes a bare signal through one shared payload. It does not say which kick point was
 * reached.
 */
#pragma once
// The ball reached a kick point.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

enum class TicTacToeKickTriggerEvents : std::int32_t { OnKickTrigger = 0 };
constexpr auto MzEnumMembers(TicTacToeKickTriggerEvents) {
    return std::array<std::string_view, 1>{"OnKickTrigger"};
}

struct TicTacToeKickTriggerEvent {
    TicTacToeKickTriggerEvents Event{};

    static void KickTrigger() {
        // Equal to the default value 0, so it changes nothing while the enum has one value; with a
        // second value it would become necessary.
        _e.Event = TicTacToeKickTriggerEvents::OnKickTrigger;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
    }

  private:
    static TicTacToeKickTriggerEvent _e;
};

inline TicTacToeKickTriggerEvent TicTacToeKickTriggerEvent::_e{};
