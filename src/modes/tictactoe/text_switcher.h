/*
 * Holds two texts and, while enabled, switches between them on turn events from the match;
 * OnSetTurn can also be called directly with the side to show.
 */
#pragma once
// The turn texts: shows "your turn" or "opponent's turn" as the turn changes.

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_match_manager_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class TextMesh3D;
}

class TicTacTextSwitcher
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<TicTacToeMatchManagerEvent> {
  public:
    // Either text may be left unset; the other still switches.
    engine::Ref<engine::TextMesh3D> playerTxt;
    engine::Ref<engine::TextMesh3D> opponentTxt;

    void OnSetTurn(MatchAgents agentTurn);
    void PlayerText();
    void OpponentText();

    void OnMzEvent(TicTacToeMatchManagerEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
