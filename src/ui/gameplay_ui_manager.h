#pragma once
// The level-end panels of a level scene: level complete, level failed and draw.

#include "flow/level_screens.h"
#include "framework/singleton.h"
#include "platform/core/ref.h"
#include "ui/level_complete_panel_base.h"
#include "ui/level_failed_panel_base.h"

class MzGameplayUIManager : public MzSingleton<MzGameplayUIManager>, public MzLevelEndScreens {
  public:
    engine::Ref<MzLevelCompletePanelBase> levelCompletePanel;
    engine::Ref<MzLevelFailedPanelBase> levelFailedPanel;
    // A failed-type panel with Restart and Home.
    engine::Ref<MzLevelFailedPanelBase> levelDrawPanel;

    void EnableLevelComplete(bool state) override;
    void EnableLevelFailed(bool state) override;
    void EnableLevelDraw(bool state) override;
};
