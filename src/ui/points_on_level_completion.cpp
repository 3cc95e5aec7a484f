/*
 * Shows the level manager's award for winning, at start if configured or whenever UpdatePoints is
 * called.
 */
#include "ui/points_on_level_completion.h"

#include <string>

#include "flow/level_manager.h"
#include "platform/core/log.h"

void MzPointsOnLevelCompletion::OnStart() {
    MzUITextBase::OnStart();
    if (updatePointsOnStart) UpdatePoints();
}

void MzPointsOnLevelCompletion::UpdatePoints() {
    MzLevelManager* level = MzLevelManager::Instance();
    // Without a level manager the label keeps its text and an error is logged.
    if (!level) {
        engine::Log::Error("MzPointsOnLevelCompletion \"{}\" found no MzLevelManager",
                           GetGameObject().Name);
        return;
    }
    UpdateText(std::to_string(level->PointsOnLevelCompletion));
}
