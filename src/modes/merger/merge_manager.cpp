/*
 * Turns two units into one of the next level in a fixed order: all checks first, then removal, the
 * merge notice and the spawn. Tile and level are both read from go1, so its current tile must
 * already be the target tile when a merge is asked for. A failed check returns before the merger
 * has touched either unit.
 */
#include "modes/merger/merge_manager.h"

#include "modes/merger/merge_interfaces.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/tile.h"
#include "modes/merger/tiles_base.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void MzMergeManager::OnStart() {
    MzSingleton::OnStart();
    _mergeDetector = GetGameObject().GetComponent<IMzMergeDetector>();
    _merger = GetGameObject().GetComponent<IMzMerger>();
    if (!_merger)
        engine::Log::Error("MzMergeManager on {} has no merger: units cannot merge",
                           GetGameObject().Name);
}

bool MzMergeManager::Merge(engine::GameObject* go1, engine::GameObject* go2) {
    // Without a detector this test is skipped, so the pair goes on to the remaining checks.
    if (_mergeDetector && !_mergeDetector->CanMerge(go1, go2)) return false;
    if (!_merger) {
        engine::Log::Error("MzMergeManager has no merger: units cannot merge");
        return false;
    }
    MzMergeableObject* dropped = go1 ? go1->GetComponent<MzMergeableObject>() : nullptr;
    MzTile* target = dropped ? dropped->CurrentSearchableTile() : nullptr;
    MzTilesBase* base =
        target ? target->GetGameObject().GetComponentInParent<MzTilesBase>(true) : nullptr;
    if (!base) {
        engine::Log::Error("A merge needs a dropped unit on a tile of a base");
        return false;
    }
    // Read before the merger runs, as the dropped unit may be gone afterwards. For two level 2
    // units, CanMerge(2) looks for level 3 and the spawn below asks for 3.
    const std::int32_t level = dropped->GetId().id;
    // Both units would be gone with nothing in their place.
    if (!base->data || !base->data->CanMerge(level)) {
        engine::Log::Error("No unit of level {} exists: the level {} units on {} stay as they are",
                           level + 1, level, base->GetGameObject().Name);
        return false;
    }
    base->CheckHouseFull();
    _merger->Merge(go1, go2);
    // Listeners run before the new unit is spawned, so they cannot count on finding it on the
    // tile.
    onMerge.Invoke();
    base->SpawnBaseObject(level + 1, *target);
    return true;
}
