#pragma once
// The level-complete panel of a level scene: each of its buttons closes it, with the scale-out of
// its scale animator when it has one, at once otherwise. What follows the press (covering the
// screen, loading a level) comes from the button's other receivers and the panel's configured
// callbacks.

#include "platform/core/ref.h"
#include "ui/do_scale.h"
#include "ui/level_complete_panel_base.h"

class MzLevelCompletePanel : public MzLevelCompletePanelBase {
  public:
    // Closes with the scale-out; the panel hides when the tween has finished.
    void DisablePanel() override;

  protected:
    void OnStart() override;
    void NextButtonPressed() override;
    void RestartButtonPressed() override;
    void HomeButtonPressed() override;

  private:
    engine::Ref<MzDoScale> _doScale;
};
