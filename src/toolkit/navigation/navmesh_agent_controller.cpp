#include "toolkit/navigation/navmesh_agent_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

engine::NavMeshAgent* MzNavmeshAgentController::Agent(const char* operation) {
    engine::NavMeshAgent* a = agent.Get();
    if (!a)
        engine::Log::Error("{0} on {1}: no navigation agent is set", operation,
                           GetGameObject().Name);
    return a;
}

void MzNavmeshAgentController::UpdatePosition(bool updatePosition) {
    if (auto* a = Agent("UpdatePosition")) a->updatePosition = updatePosition;
}

void MzNavmeshAgentController::UpdateRotation(bool updateRotation) {
    if (auto* a = Agent("UpdateRotation")) a->updateRotation = updateRotation;
}

void MzNavmeshAgentController::SetDestination(const glm::vec3& destination, bool startAgent) {
    auto* a = Agent("SetDestination");
    // Returning here also keeps StartAgent from logging the same unset agent a second time.
    if (!a) return;
    a->SetDestination(destination);
    if (startAgent) StartAgent();
}

void MzNavmeshAgentController::StartAgent() {
    if (auto* a = Agent("StartAgent")) a->isStopped = false;
}

void MzNavmeshAgentController::StopAgent() {
    if (auto* a = Agent("StopAgent")) a->isStopped = true;
}

void MzNavmeshAgentController::EnableAgent() {
    if (auto* a = Agent("EnableAgent")) a->SetEnabled(true);
}

void MzNavmeshAgentController::DisableAgent() {
    if (auto* a = Agent("DisableAgent")) a->SetEnabled(false);
}

float MzNavmeshAgentController::GetSpeed() {
    // Not speed × |velocity| ÷ speed: that is the same magnitude, except that it is 0 ÷ 0 for an
    // agent whose top speed is 0.
    auto* a = Agent("GetSpeed");
    return a ? glm::length(a->Velocity()) : 0.0f;
}

void MzNavmeshAgentController::ResetPath() {
    auto* a = Agent("ResetPath");
    if (!a) return;
    // Sets the stop flag besides dropping the path, so a later SetDestination needs startAgent, or
    // a StartAgent call, to clear it.
    a->isStopped = true;
    a->ResetPath();
}
