#pragma once
// A character that walks on the navigation mesh. While enabled on an active object it is one of
// the crowd: each frame (after the per-frame steps, by the scaled frame time) it follows its path
// towards its destination, steers around the other agents and stops within `stoppingDistance`.
// The configured fields may change at run time; the crowd takes them in its next move.
//
// A destination off the mesh is replaced by the nearest point on it. An agent whose object is not
// on the mesh (or in a scene with no mesh) says so in an error line and stands still until a mesh
// is built under it or it is moved onto one.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

namespace detail {
struct NavAgentSlot;
}

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;             // top speed, m/s
    float angularSpeed = 120.0f;    // turning speed, degrees/s
    float acceleration = 8.0f;      // m/s²; also how hard it brakes
    float stoppingDistance = 0.0f;  // it arrives this far from its destination
    float radius = 0.5f;            // kept clear of other agents
    float height = 2.0f;
    // A stopped agent brakes and stands, keeping its destination (a path to a new one is still
    // worked out); it walks on along a path planned again from where it stands.
    bool isStopped = false;
    bool updatePosition = true;  // it moves its object
    bool updateRotation = true;  // it turns its object towards where it walks

    // Sets where to walk (the nearest point of the mesh to `target`); false when the agent is not
    // on a mesh. The path is worked out in the crowd's next move.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 Destination() const { return _destination; }
    // Drops the path and the destination; the agent brakes and stands.
    void ResetPath();
    // Puts the agent at the nearest point of the mesh to `position` at once; false when there is
    // none nearby. The destination is kept.
    bool Warp(const glm::vec3& position);

    bool HasPath() const { return _hasPath; }
    bool PathPending() const { return _pathPending; }
    // Along the path to the destination (0 with no path).
    float RemainingDistance() const { return _remainingDistance; }
    glm::vec3 Velocity() const { return _velocity; }
    bool IsOnNavMesh() const { return _onMesh; }
    // Where the crowd has the agent (its object's position too while it moves its object).
    glm::vec3 NextPosition() const { return _nextPosition; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavigationWorld;

    detail::NavAgentSlot* _slot = nullptr;
    glm::vec3 _destination{0.0f};
    glm::vec3 _velocity{0.0f};
    glm::vec3 _nextPosition{0.0f};
    float _remainingDistance = 0.0f;
    bool _hasDestination = false;
    bool _hasPath = false;
    bool _pathPending = false;
    bool _onMesh = false;
};

}  // namespace engine
