/*
 * Publishes the order for the player's kick together with the time spent deciding, through one
 * shared payload.
 */
#pragma once
// The player's kicker is to kick at the target.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

// Has the same enumerator name as the opponent's enum; as scoped enums the two are distinct types,
// so neither the names nor their MzEnumMembers overloads clash.
enum class TicTacToePlayerEvents : std::int32_t { KickToTarget = 0 };
constexpr auto MzEnumMembers(TicTacToePlayerEvents) {
    return std::array<std::string_view, 1>{"KickToTarget"};
}

struct TicTacToePlayerEvent {
    TicTacToePlayerEvents Event{};
    // Measured by the caller; nothing here counts or limits it.
    float timePassedInDecision = 0;

    static void KickToTarget(float timePassedInDecision) {
        _e.Event = TicTacToePlayerEvents::KickToTarget;
        _e.timePassedInDecision = timePassedInDecision;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["timePassedInDecision"] = Mazlo::Tools::Events::MzTraceValue(timePassedInDecision);
    }

  private:
    static TicTacToePlayerEvent _e;
};

inline TicTacToePlayerEvent TicTacToePlayerEvent::_e{};
