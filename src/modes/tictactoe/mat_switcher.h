#pragma once
// The turn marker: swaps one material slot of a renderer between the player's and the opponent's
// material as the turn changes.

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_mat_switcher_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace engine {
class Renderer;
}

class TicTacMatSwitcher : public engine::Component,
                          public Mazlo::Tools::Events::IMzEventListener<TicTacToeMatSwitcherEvent> {
  public:
    engine::MaterialPtr player;
    engine::MaterialPtr opponent;
    // The material slot that is replaced.
    int index = 1;

    // Takes the renderer of this object when none is held yet.
    void Init();
    void SwitchToPlayerMaterial();
    void SwitchToOpponentMaterial();

    void OnMzEvent(TicTacToeMatSwitcherEvent e) override;

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

  private:
    void Switch(const engine::MaterialPtr& material);

    engine::Ref<engine::Renderer> _rend;
};
