#pragma once
// The gameplay UI of a merge level: the level-end panels, plus the fight button, the spawn button
// and the level-info panel. "Enable" shows or hides a button, "activate" makes it interactive or
// not. The spawn button is never interactive while the points do not cover the spawn price.
//
// Scene wiring: in place of the plain MzGameplayUIManager, with the merge level-end panels
// (MzMergerLevelCompletePanel, MzMergerLevelFailedPanel) and the three controls set.

#include "platform/core/ref.h"
#include "ui/gameplay_ui_manager.h"
#include "ui/level_info_panel.h"

class MzFightButton;
class MzMoSpawnButton;

class MzMergerGameplayUIManager : public MzGameplayUIManager {
  public:
    engine::Ref<MzFightButton> fightButton;
    engine::Ref<MzMoSpawnButton> spawnButton;
    engine::Ref<MzLevelInfoPanel> levelInfoPanel;

    // Shows both buttons and the level-info panel.
    void EnableGameplayCanvas();
    // Hides both buttons and the level-info panel; for level content.
    void DisableGameplayCanvas();
    void EnableLevelInfoPanel(bool state);

    virtual void EnableFightButton(bool state);
    virtual void EnableSpawnButton(bool state);
    virtual void ActivateFightButton(bool state);
    // Interactive only when `state` is true and the points cover the spawn price.
    virtual void ActivateSpawnButton(bool state);
};
