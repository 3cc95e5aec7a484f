#pragma once
// The hint that tells the player to tap a tile: shown at the start of a match the player opens and,
// on the first level, on each of the player's turns; hidden on the opponent's turn, on the tap and
// when the match is won or lost.

#include "framework/event_listener_interface.h"
#include "framework/events/click_to_select_event.h"
#include "framework/events/tic_tac_toe_match_manager_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {
class Text;
}

class TicTacToePlayerHelperText
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<TicTacToeMatchManagerEvent>,
      public Mazlo::Tools::Events::IMzEventListener<MzClickToSelectEvent> {
  public:
    engine::Ref<engine::Text> playerHelperText;

    void ShowPlayerHelperText();
    void HidePlayerHelperText();

    void OnMzEvent(TicTacToeMatchManagerEvent e) override;
    void OnMzEvent(MzClickToSelectEvent e) override;

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

  private:
    engine::Routine ShowAtStart();
};
