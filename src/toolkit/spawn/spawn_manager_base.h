#pragma once
// Spawns scene objects: a copy of one template, stamped with the chain of objects that spawned
// it (its MzSpawnedObject), so a fighter can always tell which unit, and which base above that
// unit, it came from.

#include "toolkit/spawn/spawner_base.h"

class MzSpawnManagerBase : public MzSpawnerBase<engine::GameObject> {
  public:
    // A copy of objectsToSpawn[index] at pos, turned by rot, a root of the active scene.
    // An index outside the list throws std::out_of_range.
    engine::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot,
                              engine::GameObject* spawnedBy, std::int32_t index) override;

  protected:
    void OnEnable() override {}
    void OnDisable() override {}
};
