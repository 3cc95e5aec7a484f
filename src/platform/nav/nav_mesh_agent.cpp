/*
 * Passes an agent's requests to NavigationWorld while it holds a slot there, and otherwise keeps
 * or applies them on the agent itself.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/nav/navigation_world.h"

namespace engine {

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!_slot) {
        // Not in a crowd (disabled): kept for when it is enabled.
        _destination = target;
        _hasDestination = true;
        return false;
    }
    return NavigationWorld::Current().SetAgentDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _hasPath = false;
    _pathPending = false;
    _remainingDistance = 0;
    if (_slot) NavigationWorld::Current().ResetAgentPath(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!_slot) {
        // Without a slot the position is used exactly as given, not snapped to a mesh.
        GetTransform().SetPosition(position);
        return false;
    }
    return NavigationWorld::Current().WarpAgent(*this, position);
}

void NavMeshAgent::OnEnable() {
    NavigationWorld::Current().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    // `_hasDestination` stays set, so an agent enabled again sets off for the same place once it
    // joins the crowd.
    _hasPath = false;
    _pathPending = false;
    if (auto* world = Engine::Current().FindSystem<NavigationWorld>()) world->RemoveAgent(*this);
}

}  // namespace engine
