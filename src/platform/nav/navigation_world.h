#pragma once
// Navigation for walking characters, on Recast and Detour.
//
// The mesh. A scene that has walkers holds one NavMeshSurface. Its settings name the layers whose
// static colliders (box, sphere and capsule colliders with no Rigidbody, not triggers) make the
// ground and the obstacles, by default Default and Ground, and the agent the mesh is shaped for
// (radius, height, climb, slope). The mesh is built when the scene has been built; a surface
// added at run time builds before the agents next move; NavMeshSurface::BuildNavMesh() builds
// again at once after obstacles were moved or added. One mesh serves all agents; a new build
// replaces the old one and the agents carry on on the new mesh.
//
//   auto& level = scene.CreateObject("Arena");
//   auto& surface = level.AddComponent<engine::NavMeshSurface>();
//   surface.settings.agentRadius = 0.4f;    // as the fighters
//   // ... ground box on layer Ground, obstacle boxes on Default ...
//
// The agents. A NavMeshAgent on a character's object joins the crowd while it is enabled; the
// object must stand on the mesh (its feet, within about its height). Then:
//
//   auto& agent = fighter.AddComponent<engine::NavMeshAgent>();
//   agent.speed = 3; agent.radius = 0.4f; agent.stoppingDistance = 1.2f;
//   agent.SetDestination(enemy.GetTransform().Position());   // each frame as the enemy moves: cheap
//   agent.isStopped = true;    // brake and stand, keeping the destination; false walks on
//   agent.ResetPath();         // forget the destination
//   agent.SetEnabled(false);   // leave the crowd (a dead fighter)
//
// Each frame after the per-frame steps (see the frame order in engine.h) the crowd moves by the
// scaled frame time, so time scale 0 (pause) freezes every agent: paths are worked out, agents
// steer around each other and the obstacles, brake to arrive within their stopping distance, and
// move and turn their objects. Queries: SamplePosition, CalculatePath.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_settings.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

class NavigationWorld : public EngineSystem {
  public:
    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    static NavigationWorld& Current() { return Engine::Current().GetSystem<NavigationWorld>(); }

    // Builds the mesh from the static colliders of the loaded scenes now, replacing any mesh;
    // false with an error line when none could be built (the old mesh is dropped then too).
    bool Build(const NavMeshSettings& settings);
    void Clear();
    bool HasMesh() const;
    int PolygonCount() const;

    // The point of the mesh nearest `position` within `maxDistance`; false, `hit` untouched, with
    // no mesh, a negative distance or no point of the mesh that near. No error line (a query).
    bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& hit) const;
    // The corners of the shortest walk from `from` to `to`, both ends included; false, `corners`
    // empty, with no mesh or an end off it (NavMesh::CalculatePath). No error line (a query).
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to,
                       std::vector<glm::vec3>& corners) const;

    // Moves the crowd by `dt` seconds (the frame loop passes the scaled frame time).
    void Update(float dt);
    // Agents enabled, on the mesh or not.
    std::size_t AgentCount() const;

    void OnAfterUpdate() override;
    void OnSceneLoaded(Scene& scene) override;

  private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;
    struct Impl;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // False when the agent is not on a mesh (the destination is kept for when it gets onto one,
    // with the agent's one off-mesh error line) or no point of the mesh is near the target.
    bool SetAgentDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ResetAgentPath(NavMeshAgent& agent);
    // False, the agent left off the mesh with its error line, when no mesh is near `position`.
    bool WarpAgent(NavMeshAgent& agent, const glm::vec3& position);
    void SurfaceEnabled(NavMeshSurface& surface);
    void SurfaceDisabled(NavMeshSurface& surface);
    // As Build, from the surface's settings: false with an error line naming the surface, no mesh.
    bool BuildFor(NavMeshSurface& surface);

    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
