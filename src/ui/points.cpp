/*
 * Shows the current points at start and then follows the points events received while enabled.
 */
#include "ui/points.h"

#include "flow/game_manager.h"
#include "framework/register_event.h"
#include "util/utilities.h"

using namespace Mazlo::Tools::Events;

void MzPoints::OnStart() {
    MzUITextBase::OnStart();
    // Reads the stored total, because events sent before listening began are missed.
    UpdatePoints(MzGameManager::Points());
}

void MzPoints::OnEnable() {
    MzEventStartListening<MzPointsEvent>(this);
}

void MzPoints::OnDisable() {
    MzEventStopListening<MzPointsEvent>(this);
}

void MzPoints::OnMzEvent(MzPointsEvent e) {
    // The event carries the total to display, not a change.
    UpdatePoints(e.Points);
}

void MzPoints::UpdatePoints(std::int32_t pointsToUpdate) {
    UpdateText(MzUtilities::ConvertNumberToShorthand(pointsToUpdate));
}
