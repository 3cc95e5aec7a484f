#include "analytics/tovan_analytics.h"

#include "flow/game_manager.h"
#include "analytics/level_reports.h"
#include "platform/core/engine.h"

namespace {

MzLevelReports& Service() { return engine::Engine::Current().GetSystem<MzLevelReports>(); }

}  // namespace

void MzTovanAnalytics::LevelStart() {
    Service().LevelStarted(MzGameManager::LevelNumber(), currentLevelMode ? currentLevelMode() : std::string());
    MzAnalyticsBase::LevelStart();
}

void MzTovanAnalytics::GameplayStart() {
    Service().GameplayStarted();
    MzAnalyticsBase::GameplayStart();
}

void MzTovanAnalytics::LevelComplete() {
    Service().LevelCompleted();
    MzAnalyticsBase::LevelComplete();
}

void MzTovanAnalytics::LevelFailed() {
    Service().LevelFailed();
    MzAnalyticsBase::LevelFailed();
}

void MzTovanAnalytics::LevelRestart() {
    Service().LevelRestarted();
    MzAnalyticsBase::LevelRestart();
}
