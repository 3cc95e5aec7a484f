#pragma once
// Base of the box, sphere and capsule colliders. A collider takes part in the physical world while
// it is enabled on an active object: with a Rigidbody on its object or an ancestor it moves with
// that body; without one it stands still, following its transform when game code moves it.
//
// A trigger does not collide; it reports bodies entering and leaving it, once per entry, to the
// components of both objects (OnTriggerEnter / OnTriggerExit). Pairs of colliders where neither
// has a body report nothing. A collider that is disabled while overlapping leaves silently.
//
// The configured fields may change at run time; the world takes the new values at the next
// physics step (queries read the trigger flag and the object's layer at once).

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderSlot;
}

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
  public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space
    float friction = 0.6f;
    float bounciness = 0.0f;  // 0: no bounce, 1: keeps its speed

    virtual ColliderShape Shape() const = 0;

    // The body this collider moves with, or none (it is static).
    Rigidbody* AttachedRigidbody() const;
    // Registered with the physical world (enabled on an active object of a loaded scene).
    bool InWorld() const { return _slot != nullptr; }
    bool CompareTag(std::string_view tag) const { return GetGameObject().CompareTag(tag); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

    // The size parameters of the shape in local units: box size; sphere (radius, -, -); capsule
    // (radius, height, axis 0/1/2).
    virtual glm::vec3 Dimensions() const = 0;

  private:
    friend class PhysicsWorld;
    // Trigger contacts reach every component through the access Component grants colliders.
    static void SendTriggerEnter(Component& receiver, Collider& other) {
        receiver.OnTriggerEnter(other);
    }
    static void SendTriggerExit(Component& receiver, Collider& other) {
        receiver.OnTriggerExit(other);
    }

    detail::ColliderSlot* _slot = nullptr;
};

}  // namespace engine
