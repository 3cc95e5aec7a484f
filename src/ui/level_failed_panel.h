#pragma once
// The level-failed panel of a level scene (and the draw panel): Restart and Home close it, with the
// scale-out of its scale animator when it has one, at once otherwise.

#include "platform/core/ref.h"
#include "ui/do_scale.h"
#include "ui/level_failed_panel_base.h"

class MzLevelFailedPanel : public MzLevelFailedPanelBase {
  public:
    // Closes with the scale-out; the panel hides when the tween has finished.
    void DisablePanel() override;

  protected:
    void OnStart() override;
    void RestartButtonPressed() override;
    void HomeButtonPressed() override;

  private:
    engine::Ref<MzDoScale> _doScale;
};
