#include "modes/merger/merge_listener.h"

#include "modes/merger/merge_manager.h"

void MzMergeListener::StartListening() {
    MzMergeManager::onMerge.Add(this, &MzMergeListener::OnMerge);
}

void MzMergeListener::StopListening() {
    MzMergeManager::onMerge.Remove(this, &MzMergeListener::OnMerge);
}

void MzMergeListener::OnMerge() {
    onMerge.Invoke();
}

void MzMergeListener::OnDestroy() {
    // The list is class-wide and outlives the scene; it must not keep a destroyed listener.
    MzMergeManager::onMerge.RemoveOwner(this);
}
