/*
 * Accepts or refuses a drop target for the unit on its own object, settling the simple cases of no
 * tile and empty tile before comparing units.
 */
#include "modes/merger/search_by_data_filter.h"

#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/tile.h"
#include "platform/core/game_object.h"

void MzSearchByDataFilter::OnStart() {
    _mergeableObject = GetGameObject().GetComponent<MzMergeableObject>();
}

bool MzSearchByDataFilter::ApplyFilter(engine::GameObject* objToFilter) {
    MzTile* tile = objToFilter ? objToFilter->GetComponent<MzTile>() : nullptr;
    if (!tile) return false;
    if (tile->IsEmpty()) return true;
    // Repeats the lookup from OnStart in case the filter is asked before that has found the unit.
    if (!_mergeableObject) _mergeableObject = GetGameObject().GetComponent<MzMergeableObject>();
    MzMergeableObject* own = _mergeableObject.Get();
    MzMergeableObject* other = tile->MergeableObject();
    // A missing unit or table means no. Two level 2 units of one sport pass if CanMerge(2) holds;
    // levels 2 and 3 already fail on the id comparison.
    return own && other && other->GetId() == own->GetId() && data &&
           data->CanMerge(own->GetId().id);
}
