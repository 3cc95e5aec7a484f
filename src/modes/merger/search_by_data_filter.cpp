#include "modes/merger/search_by_data_filter.h"

#include "modes/merger/merge_rule.h"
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
    if (!_mergeableObject) _mergeableObject = GetGameObject().GetComponent<MzMergeableObject>();
    return MzMergeRule::CanMerge(_mergeableObject.Get(), tile->MergeableObject(), data.get());
}
