#pragma once
// The level-complete panel: listens for the UI buttons only while it is shown and turns a press of
// Next, Restart or Home into that button's callbacks.

#include "framework/events.h"
#include "platform/core/delegate_list.h"
#include "ui/ui_panel.h"

class MzLevelCompletePanelBase : public MzUIPanel,
                                 public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    void OnMzEvent(MzUIButtonEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void NextButtonPressed() = 0;
    virtual void RestartButtonPressed() = 0;
    virtual void HomeButtonPressed() = 0;

  private:
    engine::DelegateList<> _onNextButtonPressed;
    engine::DelegateList<> _onRestartButtonPressed;
    engine::DelegateList<> _onHomeButtonPressed;
};
