/*
 * Publishes two turn messages through one shared payload: a request to change the turn, and a
 * notice that names the agent whose turn it is.
 */
#pragma once
// Turns: switch the turn, or announce whose turn it is.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "framework/match_agents.h"

enum class TicTacToeMatchManagerEvents : std::int32_t { SwitchTurn = 0, OnSetTurn = 1 };
constexpr auto MzEnumMembers(TicTacToeMatchManagerEvents) {
    return std::array<std::string_view, 2>{"SwitchTurn", "OnSetTurn"};
}

struct TicTacToeMatchManagerEvent {
    TicTacToeMatchManagerEvents Event{};
    // Set by OnSetTurn and to be read only with that event.
    MatchAgents Agent{};

    static void SwitchTurn() {
        // Agent is left as it was, so this request still carries the agent of the last OnSetTurn;
        // it does not name the side that plays next.
        _e.Event = TicTacToeMatchManagerEvents::SwitchTurn;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void OnSetTurn(MatchAgents agent) {
        _e.Event = TicTacToeMatchManagerEvents::OnSetTurn;
        _e.Agent = agent;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["Agent"] = Mazlo::Tools::Events::MzTraceValue(Agent);
    }

  private:
    static TicTacToeMatchManagerEvent _e;
};

inline TicTacToeMatchManagerEvent TicTacToeMatchManagerEvent::_e{};
