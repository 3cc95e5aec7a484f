#pragma once
// Game code's view of the physical world: gravity, ray casts and sphere overlaps. Queries see the
// colliders as of the last physics step (plus those enabled since); SyncTransforms pushes transform
// changes made in between when a query must see them at once.

#include <glm/glm.hpp>

#include <limits>

#include "platform/core/camera.h"
#include "platform/core/ref.h"
#include "platform/physics/layer_mask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// Whether a query counts trigger colliders.
enum class QueryTriggers {
    UseGlobal,  // Physics::QueriesHitTriggers()
    Ignore,
    Collide,
};

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
    GameObject* GetGameObject() const;
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // World gravity, (0, -9.81, 0) unless changed.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    // Whether queries with QueryTriggers::UseGlobal count triggers (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The nearest collider along the ray within maxDistance (the direction need not be unit
    // length; distances are in world units). False when nothing is hit, a zero direction or a
    // distance that is not positive; `hit` is then reset to an empty RaycastHit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask layerMask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        LayerMask layerMask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Colliders touching or inside the sphere, written to results; at most `size` are kept, the
    // rest are dropped. Returns how many were written.
    static int OverlapSphere(const glm::vec3& center, float radius, Collider** results, int size,
                             LayerMask layerMask = LayerMask::Everything(),
                             QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Takes transform changes made since the last step into the world now.
    static void SyncTransforms();
};

}  // namespace engine
