/*
 * Publishes which side's materials to show. Each static switch method writes its action into one
 * shared payload and passes that to the event manager; no material travels along, so the receiver
 * has to find it.
 */
#pragma once
// Switches the turn materials to the player's or the opponent's.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

enum class TicTacToeMatSwitcherEvents : std::int32_t {
    SwitchToPlayerMat = 0,
    SwitchToOpponentMat = 1
};
constexpr auto MzEnumMembers(TicTacToeMatSwitcherEvents) {
    return std::array<std::string_view, 2>{"SwitchToPlayerMat", "SwitchToOpponentMat"};
}

struct TicTacToeMatSwitcherEvent {
    // Starts as SwitchToPlayerMat, value 0, so a default payload cannot be told from a player
    // request by its content.
    TicTacToeMatSwitcherEvents Event{};

    static void SwitchToPlayerMaterial() {
        _e.Event = TicTacToeMatSwitcherEvents::SwitchToPlayerMat;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void SwitchToOpponentMaterial() {
        _e.Event = TicTacToeMatSwitcherEvents::SwitchToOpponentMat;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
    }

  private:
    static TicTacToeMatSwitcherEvent _e;
};

inline TicTacToeMatSwitcherEvent TicTacToeMatSwitcherEvent::_e{};
