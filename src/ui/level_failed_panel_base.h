#pragma once
// The level-failed panel (the draw panel is one too): listens for the UI buttons only while it is
// shown and turns a press of Restart or Home into that button's callbacks.

#include "framework/events.h"
#include "platform/core/delegate_list.h"
#include "ui/ui_panel.h"

class MzLevelFailedPanelBase : public MzUIPanel,
                               public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    void OnMzEvent(MzUIButtonEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void RestartButtonPressed() = 0;
    virtual void HomeButtonPressed() = 0;

  private:
    engine::DelegateList<> _onRestartButtonPressed;
    engine::DelegateList<> _onHomeButtonPressed;
};
