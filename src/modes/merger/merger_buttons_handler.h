#pragma once
// Keeps the spawn and fight buttons' interactivity in step with the player's base: the spawn
// button is interactive while the base has an empty tile and the points cover the price, the
// fight button while the base holds at least one unit. It reacts to MzMergerButtonsHandlerEvent,
// and to every change of the points (a spawn, a payout, the purse's top-up), so the spawn button
// never offers a unit the player cannot pay for.
//
// Scene wiring: on the player base's object (playerBase is then found there).

#include "framework/event_listener_interface.h"
#include "framework/events/merger_buttons_handler_event.h"
#include "framework/events/points_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzMergerPlayerBase;

class MzMergerButtonsHandler
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<MzMergerButtonsHandlerEvent>,
      public Mazlo::Tools::Events::IMzEventListener<MzPointsEvent> {
  public:
    // The one on the same object when not set.
    engine::Ref<MzMergerPlayerBase> playerBase;

    void Init();
    void CheckAllButtons();
    void CheckSpawnButton();
    void CheckFightButton();

    void OnMzEvent(MzMergerButtonsHandlerEvent e) override;
    void OnMzEvent(MzPointsEvent e) override;

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};
