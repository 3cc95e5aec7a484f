/*
 * Destroys both objects it is given; a null one is skipped.
 */
#include "modes/merger/default_merger.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

void MzDefaultMerger::Merge(engine::GameObject* obj1, engine::GameObject* obj2) {
    if (obj1) engine::Destroy(*obj1);
    if (obj2) engine::Destroy(*obj2);
}
