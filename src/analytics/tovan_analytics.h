#pragma once
// The publisher's adapter: level started (with the level number), gameplay started, level
// completed and level failed go to the game's analytics service, and so do a restart press and a
// drawn level, which the statistics count (a start with no outcome is then a level the player left).
// Each report reaches the service first, then the base writes its line.

#include <functional>
#include <string>

#include "analytics/analytics_base.h"

class MzTovanAnalytics : public MzAnalyticsBase<MzTovanAnalytics> {
  public:
    // The game mode of the level scene in play ("TicTacToe", "Merger", ...); the level content
    // knows it. Unset: no mode.
    std::function<std::string()> currentLevelMode;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LevelStart() override;
    void GameplayStart() override;
    void LevelComplete() override;
    void LevelFailed() override;
    void LevelRestart() override;

  private:
    void LevelDraw();
};
