#pragma once
// An object that spawns one thing at a configured point: a merge unit spawns its fighter this way
// when the fight begins. It always copies its first template and records itself as the spawner.

#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "toolkit/spawn/spawn_manager_base.h"

class MzSpawnableObject : public MzSpawnManagerBase {
  public:
    // Where the copy appears and how it is turned; the own object when unset.
    engine::Ref<engine::Transform> spawnAt;

    // The copy at spawnAt; never none (an empty template list throws std::out_of_range).
    virtual engine::GameObject* Spawn();
    // The copy at pos, turned by rot; the spawner is always this object and the template always
    // the first, whatever the caller passes.
    engine::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot,
                              engine::GameObject* spawnedBy, std::int32_t index) override;
};
