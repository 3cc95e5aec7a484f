#pragma once
// Put on every spawned copy: who spawned it, and the whole chain of spawners from the root down
// to the direct one (a fighter's chain names the base's spawner, then its unit, ...).

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class MzSpawnedObject : public engine::Component {
  public:
    engine::Ref<engine::GameObject> SpawnedBy;

    // Records the spawner and extends the chain with the spawner's own chain, then the spawner.
    void SetSpawnedBy(engine::GameObject* spawnedBy);
    // The first spawner of the chain (writing its name to the log), or none for an empty chain.
    engine::GameObject* GetRootParent();
    // Root first, direct spawner last; empty before the first SetSpawnedBy.
    std::vector<engine::GameObject*> ParentChain() const;

  private:
    std::optional<std::vector<engine::Ref<engine::GameObject>>> _parents;
};
