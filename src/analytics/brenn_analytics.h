#pragma once
// The second publisher's adapter: it reports nothing. Its overrides do not call the base, so the
// base's "Gameplay Start" is its only line.

#include "analytics/analytics_base.h"

class MzBrennAnalytics : public MzAnalyticsBase<MzBrennAnalytics> {
  protected:
    void GameStart() override {}
    void LevelStart() override {}
    void LevelComplete() override {}
    void LevelFailed() override {}
    void LevelRestart() override {}
};
