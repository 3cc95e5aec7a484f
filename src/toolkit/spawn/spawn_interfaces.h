#pragma once
// Creating an object: where, turned how, by whom, and which of the spawner's templates.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class GameObject;
}

template <class TSpawnedObject>
class IMzSpawn {
  public:
    virtual ~IMzSpawn() = default;
    virtual TSpawnedObject* Spawn(const glm::vec3& pos, const glm::quat& rot,
                                  engine::GameObject* spawnedBy, std::int32_t index) = 0;
};
