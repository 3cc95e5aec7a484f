/*
 * Creates a copy of one of the spawner's templates at a given pose and records on the copy who
 * asked for it.
 */
#include "toolkit/spawn/spawn_manager_base.h"

#include <stdexcept>
#include <string>

#include "toolkit/spawn/spawned_object.h"

engine::GameObject* MzSpawnManagerBase::Spawn(const glm::vec3& pos, const glm::quat& rot,
                                              engine::GameObject* spawnedBy, std::int32_t index) {
    // With three templates, 0 to 2 are valid, while -1 and 3 throw before anything is created. An
    // empty list rejects every index.
    if (index < 0 || static_cast<std::size_t>(index) >= objectsToSpawn.size())
        throw std::out_of_range("index: " + std::to_string(index));
    engine::GameObject& copy =
        engine::Instantiate(objectsToSpawn[static_cast<std::size_t>(index)], pos, rot);
    // A template may already carry this component, so one is added only when the copy has none.
    auto* stamp = copy.GetComponent<MzSpawnedObject>();
    if (!stamp) stamp = &copy.AddComponent<MzSpawnedObject>();
    stamp->SetSpawnedBy(spawnedBy);
    return &copy;
}
