/*
 * Builds the label's text from the stored price each time; the event is only a signal and its
 * content is ignored.
 */
#include "modes/merger/merger_spawn_points.h"

#include "framework/register_event.h"
#include "modes/merger/merger_level_manager.h"
#include "util/utilities.h"

using namespace Mazlo::Tools::Events;

void MzMergerSpawnPoints::OnEnable() {
    // Needed on enabling too, because a price announced while the label was not listening would
    // otherwise stay unseen.
    UpdatePoints();
    MzEventStartListening<MzMergerSpawnPointsEvent>(this);
}

void MzMergerSpawnPoints::OnDisable() {
    MzEventStopListening<MzMergerSpawnPointsEvent>(this);
}

void MzMergerSpawnPoints::OnMzEvent(MzMergerSpawnPointsEvent) {
    UpdatePoints();
}

void MzMergerSpawnPoints::UpdatePoints() {
    UpdateText(
        MzUtilities::ConvertNumberToShorthand(MzMergerLevelManager::RequiredPointsToSpawn()));
}
