#include "modes/tictactoe/text_switcher.h"

#include <stdexcept>

#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/unknown_value.h"
#include "platform/render/text_mesh_3d.h"

using namespace Mazlo::Tools::Events;

namespace {
// Switches the text's whole game object, so whatever hangs under it goes too; an unset reference
// is skipped.
void SetTextActive(const engine::Ref<engine::TextMesh3D>& text, bool active) {
    if (engine::TextMesh3D* t = text.Get()) t->GetGameObject().SetActive(active);
}
}  // namespace

void TicTacTextSwitcher::OnEnable() {
    MzEventStartListening<TicTacToeMatchManagerEvent>(this);
}

void TicTacTextSwitcher::OnDisable() {
    MzEventStopListening<TicTacToeMatchManagerEvent>(this);
}

void TicTacTextSwitcher::OnMzEvent(TicTacToeMatchManagerEvent e) {
    switch (e.Event) {
        case TicTacToeMatchManagerEvents::SwitchTurn:
            return;
        case TicTacToeMatchManagerEvents::OnSetTurn:
            OnSetTurn(e.Agent);
            return;
    }
    engine::ThrowUnknownValue("Event");
}

void TicTacTextSwitcher::OnSetTurn(MatchAgents agentTurn) {
    switch (agentTurn) {
        case MatchAgents::Opponent:
            OpponentText();
            return;
        case MatchAgents::Player:
            PlayerText();
            return;
    }
    engine::ThrowUnknownValue("agentTurn");
}

void TicTacTextSwitcher::PlayerText() {
    SetTextActive(opponentTxt, false);
    SetTextActive(playerTxt, true);
}

void TicTacTextSwitcher::OpponentText() {
    SetTextActive(opponentTxt, true);
    SetTextActive(playerTxt, false);
}
