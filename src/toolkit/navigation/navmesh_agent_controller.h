#pragma once
// The control surface over the engine's navigation agent. Without an agent set, every operation
// writes an error line naming itself and does nothing (GetSpeed gives 0).

#include "toolkit/navigation/navmesh_agent_base.h"

class MzNavmeshAgentController : public MzNavmeshAgentBase {
  public:
    void UpdatePosition(bool updatePosition) override;
    void UpdateRotation(bool updateRotation) override;
    // Sets the destination, then starts the agent when `startAgent` is true; a stopped agent
    // given a destination without it stays stopped.
    void SetDestination(const glm::vec3& destination, bool startAgent) override;
    // Clears / sets the agent's stopped flag.
    void StartAgent() override;
    void StopAgent() override;
    // Enables / disables the agent component.
    void EnableAgent() override;
    void DisableAgent() override;
    // The magnitude of the agent's current velocity (0 while it stands, whatever its top speed).
    float GetSpeed() override;
    // Stops the agent, then drops its path.
    void ResetPath() override;

  private:
    // The agent set, or none with an error line naming `operation` (the call then does nothing).
    engine::NavMeshAgent* Agent(const char* operation);
};
