/*
 * Tops up the player's points at two moments: a level's Load event raises them to what Needed()
 * asks for, and a failed or drawn level adds the price of one unit.
 */
#include "content/merger/merger_purse.h"

#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "framework/register_event.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/merger/tiles_base.h"

namespace content {

using namespace Mazlo::Tools::Events;

void MergerPurse::OnEnable() {
    MzEventStartListening<MzLevelStateEvent>(this);
    MzLevelManager::onLevelFailed.Add(this, &MergerPurse::OnFightNotWon);
    MzLevelManager::onLevelDraw.Add(this, &MergerPurse::OnFightNotWon);
}

void MergerPurse::OnDisable() {
    MzEventStopListening<MzLevelStateEvent>(this);
    MzLevelManager::onLevelFailed.Remove(this, &MergerPurse::OnFightNotWon);
    MzLevelManager::onLevelDraw.Remove(this, &MergerPurse::OnFightNotWon);
}

int MergerPurse::Needed() const {
    const int price = MzMergerLevelManager::RequiredPointsToSpawn();
    // A price of zero or less asks for no help.
    if (price <= 0) return 0;
    if (tutorial) return 2 * price;
    // A missing base counts as an empty one.
    const bool empty = !playerBase || playerBase->GetFilledTilesCount() == 0;
    return empty ? price : 0;
}

void MergerPurse::OnMzEvent(MzLevelStateEvent e) {
    if (e.State != MzLevelState::Load) return;
    const int needed = Needed();
    // Points are raised, not lowered: at a price of 10 the tutorial needs 20, so 7 points become
    // 20 while 35 stay.
    if (MzGameManager::Points() < needed) MzGameManager::SetPoints(needed);
}

void MergerPurse::OnFightNotWon() {
    const int price = MzMergerLevelManager::RequiredPointsToSpawn();
    if (price > 0) MzGameManager::SetPoints(MzGameManager::Points() + price);
}

}  // namespace content
