#pragma once
// Base of every spawner: the templates it copies, configured with the scene, and the object that
// spawned the spawner itself, when something did.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "toolkit/spawn/spawn_interfaces.h"

template <class TSpawnedObject>
class MzSpawnerBase : public engine::Component, public IMzSpawn<TSpawnedObject> {
  public:
    // Copying a template calls its builder on a fresh object.
    std::vector<engine::Template> objectsToSpawn;
    engine::Ref<engine::GameObject> SpawnedBy;

    TSpawnedObject* Spawn(const glm::vec3& pos, const glm::quat& rot, engine::GameObject* spawnedBy,
                          std::int32_t spawnIndex) override = 0;
};
