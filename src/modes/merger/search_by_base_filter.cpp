/*
 * Judges an object by the nearest base above it; a null object or one without a base is refused,
 * and an empty list refuses everything.
 */
#include "modes/merger/search_by_base_filter.h"

#include <algorithm>

#include "modes/merger/tiles_base.h"
#include "platform/core/game_object.h"

bool MzSearchByBaseFilter::ApplyFilter(engine::GameObject* objToFilter) {
    MzTilesBase* base =
        objToFilter ? objToFilter->GetComponentInParent<MzTilesBase>(true) : nullptr;
    if (!base) return false;
    return std::ranges::find(allowedTileBases, base->GetId()) != allowedTileBases.end();
}
