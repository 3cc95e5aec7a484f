/*
 * Reads the level number once, at start, so later changes do not show.
 */
#include "ui/level_info.h"

#include <string>

#include "flow/game_manager.h"
#include "platform/ui/text.h"

void MzLevelInfo::OnStart() {
    if (levelTxt) levelTxt->SetText(prefix + std::to_string(MzGameManager::LevelNumber()));
}
