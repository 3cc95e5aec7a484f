#pragma once
// Runs a merge level from start to fight. Start: the level's sport becomes the current sport, the
// spawn price for it is stored on first use, dragging is switched off. Load: the spawn and fight
// buttons are evaluated and the price label refreshed. Progress: the merge controls appear and
// dragging is switched on (a tutorial level shows its level-info panel and starts the tutorial
// instead). The spawn button puts a level 1 unit on the first empty tile of the player's base and
// takes the price from the points; the fight button's press switches dragging off. How the fight
// ends is the level content's business: it calls LevelComplete() or LevelFailed(). A completed
// merge level pays PointsOnLevelCompletion once, after the lifecycle's delay, as every level does:
// the amount the panel and the flying reward show is the amount paid.
//
// Scene wiring: in place of the plain MzLevelManager, with an MzMergerGameplayUIManager as the
// gameplay UI manager and the player's base numbered as baseId.

#include <cstdint>

#include "modes/merger/merger_constants.h"
#include "modes/merger/merger_level_manager_base.h"

class MzMergerLevelManager : public MzMergerLevelManagerBase {
  public:
    // The sport of this level.
    Sports sport = Sports::Football;
    // The spawn price stored when none is stored yet.
    std::int32_t defaultRequiredPointsValue = 40;

    // The current level's sport; 0 until the first merge level of the run has started.
    static Sports Sport() { return _sport; }
    static void SetSport(Sports value) { _sport = value; }
    // The spawn price of the current sport, from the store ("RequiredPointsToSpawn" + sport's
    // name); -1 when none is stored. Writing stores it, then announces it.
    static std::int32_t RequiredPointsToSpawn();
    static void SetRequiredPointsToSpawn(std::int32_t value);

    void OnMzEvent(MzUIButtonEvent e) override;
    using MzMergerLevelManagerBase::OnMzEvent;

  protected:
    void OnLevelStateChanged(MzLevelState levelState) override;
    void OnLevelComplete() override;
    void OnLevelFailed() override;

  private:
    void LevelStart();
    void LevelLoad();
    void LevelProgress();

    static inline Sports _sport{};
};
