/*
 * Builds a copy's ancestry from its spawner's chain as it stands when recorded; later changes to
 * the spawner do not reach it.
 */
#include "toolkit/spawn/spawned_object.h"

#include "platform/core/log.h"

void MzSpawnedObject::SetSpawnedBy(engine::GameObject* spawnedBy) {
    if (!_parents) _parents.emplace();
    SpawnedBy = spawnedBy;
    if (!spawnedBy) return;
    // An object recorded as its own spawner is skipped, because inserting a vector's range into
    // itself is undefined. If unit U has chain [B], its fighter gets [B, U].
    if (const auto* spawner = spawnedBy->GetComponent<MzSpawnedObject>();
        spawner && spawner != this && spawner->_parents)
        _parents->insert(_parents->end(), spawner->_parents->begin(), spawner->_parents->end());
    _parents->push_back(spawnedBy);
}

engine::GameObject* MzSpawnedObject::GetRootParent() {
    if (!_parents || _parents->empty()) return nullptr;
    engine::GameObject* root = _parents->front().Get();
    if (root) engine::Log::Info("{}", root->Name);
    return root;
}

std::vector<engine::GameObject*> MzSpawnedObject::ParentChain() const {
    std::vector<engine::GameObject*> chain;
    if (_parents)
        for (const auto& p : *_parents) chain.push_back(p.Get());
    return chain;
}
