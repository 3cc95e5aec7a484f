#pragma once
// The level-end panels of a level scene: level complete, level failed and draw.

#include "framework/singleton.h"
#include "platform/core/ref.h"
#include "ui/level_complete_panel_base.h"
#include "ui/level_failed_panel_base.h"

class MzGameplayUIManager : public MzSingleton<MzGameplayUIManager> {
  public:
    engine::Ref<MzLevelCompletePanelBase> levelCompletePanel;
    engine::Ref<MzLevelFailedPanelBase> levelFailedPanel;
    // A failed-type panel with Restart and Home.
    engine::Ref<MzLevelFailedPanelBase> levelDrawPanel;

    virtual void EnableLevelComplete(bool state);
    virtual void EnableLevelFailed(bool state);
    virtual void EnableLevelDraw(bool state);
};
