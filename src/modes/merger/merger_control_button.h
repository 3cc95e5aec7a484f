#pragma once
// A merge control button (spawn, fight): a framework button that hides itself when the fight
// starts.

#include "framework/event_listener_interface.h"
#include "framework/events/merger_specific_events.h"
#include "framework/ui_button.h"

class MzMergerControlButton
    : public MzUIButton,
      public Mazlo::Tools::Events::IMzEventListener<MzGameSpecificEvents::MzMergerSpecificEvents> {
  public:
    void OnMzEvent(MzGameSpecificEvents::MzMergerSpecificEvents e) override;

  protected:
    MzMergerControlButton() = default;

    void OnEnable() override;
    void OnDisable() override;
};
