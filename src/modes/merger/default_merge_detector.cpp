#include "modes/merger/default_merge_detector.h"

#include "modes/merger/merge_rule.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/tile.h"
#include "modes/merger/tiles_base.h"
#include "platform/core/game_object.h"

bool MzDefaultMergeDetector::CanMerge(engine::GameObject* go1, engine::GameObject* go2) {
    MzMergeableObject* first = go1 ? go1->GetComponent<MzMergeableObject>() : nullptr;
    MzMergeableObject* second = go2 ? go2->GetComponent<MzMergeableObject>() : nullptr;
    MzTile* tile = second ? second->CurrentSearchableTile() : nullptr;
    if (!tile && first) tile = first->CurrentSearchableTile();
    MzTilesBase* base =
        tile ? tile->GetGameObject().GetComponentInParent<MzTilesBase>(true) : nullptr;
    return MzMergeRule::CanMerge(first, second, base ? base->data.get() : nullptr);
}
