/*
 * Relays the level manager's shared callback to this component's own list, from OnEnable until
 * OnDisable.
 */
#include "flow/on_level_complete.h"

#include "flow/level_manager.h"

void MzOnLevelComplete::OnEnable() {
    MzLevelManager::onLevelComplete.Add(this, &MzOnLevelComplete::HandleLevelComplete);
}

void MzOnLevelComplete::OnDisable() {
    MzLevelManager::onLevelComplete.Remove(this, &MzOnLevelComplete::HandleLevelComplete);
}

void MzOnLevelComplete::HandleLevelComplete() {
    onLevelComplete.Invoke();
}
