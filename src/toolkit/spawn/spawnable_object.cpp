/*
 * Both spawn calls end in the manager's Spawn with index 0 and the own object as spawner.
 */
#include "toolkit/spawn/spawnable_object.h"

#include "platform/core/game_object.h"

engine::GameObject* MzSpawnableObject::Spawn() {
    const engine::Transform& at = spawnAt ? *spawnAt : GetTransform();
    // Goes through the virtual overload, so a subclass that overrides it also changes this call.
    return Spawn(at.Position(), at.Rotation(), &GetGameObject(), 0);
}

engine::GameObject* MzSpawnableObject::Spawn(const glm::vec3& pos, const glm::quat& rot,
                                             engine::GameObject* /*spawnedBy*/,
                                             std::int32_t /*index*/) {
    return MzSpawnManagerBase::Spawn(pos, rot, &GetGameObject(), 0);
}
