#pragma once
// The control surface of a walking character: start, stop, steer and query its navigation agent
// without touching the agent itself, so the realisation can be replaced.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/nav/nav_mesh_agent.h"

class MzNavmeshAgentBase : public engine::Component {
  public:
    // The agent this component drives (set in the scene).
    engine::Ref<engine::NavMeshAgent> agent;

    // Whether the agent moves / turns the object it is on.
    virtual void UpdatePosition(bool updatePosition) = 0;
    virtual void UpdateRotation(bool updateRotation) = 0;
    // Walks to `destination`; with `startAgent`, also starts the agent.
    virtual void SetDestination(const glm::vec3& destination, bool startAgent) = 0;
    virtual void StartAgent() = 0;
    virtual void StopAgent() = 0;
    virtual void EnableAgent() = 0;
    virtual void DisableAgent() = 0;
    // How fast the agent walks now, m/s.
    virtual float GetSpeed() = 0;
    virtual void ResetPath() = 0;
};
