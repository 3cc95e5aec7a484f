/*
 * Answers from the ids of the two objects' MzMergeableObject components; a null object or a
 * missing component on either side gives false.
 */
#include "modes/merger/default_merge_detector.h"

#include "modes/merger/mergeable_object.h"
#include "platform/core/game_object.h"

bool MzDefaultMergeDetector::CanMerge(engine::GameObject* go1, engine::GameObject* go2) {
    MzMergeableObject* first = go1 ? go1->GetComponent<MzMergeableObject>() : nullptr;
    MzMergeableObject* second = go2 ? go2->GetComponent<MzMergeableObject>() : nullptr;
    return first && second && first->GetId() == second->GetId();
}
