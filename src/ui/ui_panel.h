#pragma once
// The base of every panel: shows by activating its object, hides by deactivating it, and runs the
// configured show and hide callbacks when that happens.

#include <functional>

#include "ui/ui_panel_base.h"

class MzUIPanel : public MzUIPanelBase {
  public:
    void EnablePanel() override;
    // Runs ActionJustBeforeDisabling (while the panel is still shown), hides the panel, then
    // forgets the action, so a later close does not run it again.
    void DisablePanel() override;
    // EnablePanel or DisablePanel through their virtual slots, so a subclass's closing applies.
    void Activate(bool state) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    // Set by subclasses just before they close the panel; run once by the next DisablePanel.
    std::function<void()> ActionJustBeforeDisabling;
};
