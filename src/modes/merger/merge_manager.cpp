#include "modes/merger/merge_manager.h"

#include "modes/merger/merge_interfaces.h"
#include "modes/merger/merge_rule.h"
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
    MzMergeableObject* dropped = go1 ? go1->GetComponent<MzMergeableObject>() : nullptr;
    MzMergeableObject* other = go2 ? go2->GetComponent<MzMergeableObject>() : nullptr;
    MzTile* target = dropped ? dropped->CurrentSearchableTile() : nullptr;
    MzTilesBase* base =
        target ? target->GetGameObject().GetComponentInParent<MzTilesBase>(true) : nullptr;
    if (!MzMergeRule::CanMerge(dropped, other, base ? base->data.get() : nullptr)) {
        // Equal units with no next level would both be gone with nothing in their place.
        if (base && MzMergeRule::Equal(dropped, other))
            engine::Log::Error(
                "No unit of level {} exists: the level {} units on {} stay as they are",
                dropped->GetId().id + 1, dropped->GetId().id, base->GetGameObject().Name);
        else if (dropped && other && !base)
            engine::Log::Error("A merge needs a dropped unit on a tile of a base");
        return false;
    }
    if (_mergeDetector && !_mergeDetector->CanMerge(go1, go2)) return false;
    if (!_merger) {
        engine::Log::Error("MzMergeManager has no merger: units cannot merge");
        return false;
    }
    const std::int32_t level = dropped->GetId().id;
    base->CheckHouseFull();
    _merger->Merge(go1, go2);
    onMerge.Invoke();
    base->SpawnBaseObject(level + 1, *target);
    return true;
}
