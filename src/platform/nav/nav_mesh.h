#pragma once
// A built navigation mesh: Recast voxelises the geometry into walkable polygons, Detour answers
// the queries on them. Engine-internal: game code reaches it through NavigationWorld.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh_geometry.h"
#include "platform/nav/nav_mesh_settings.h"

namespace engine {

class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The mesh of `geometry`, or none with the reason in `error` (no geometry, nothing walkable,
    // a Recast or Detour step failing).
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry,
                                          const NavMeshSettings& settings, std::string& error);

    dtNavMesh& Mesh() { return *_mesh; }
    const dtNavMeshQuery& Query() const { return *_query; }
    const dtQueryFilter& Filter() const { return _filter; }
    const NavMeshSettings& Settings() const { return _settings; }
    int PolygonCount() const { return _polygons; }
    glm::vec3 BoundsMin() const { return _min; }
    glm::vec3 BoundsMax() const { return _max; }

    // The point of the mesh nearest `p` within the box of `halfExtents` around it; false, `out`
    // and `ref` untouched, when no polygon is inside the box. No error line (a query).
    bool Nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& out,
                 dtPolyRef* ref = nullptr) const;
    // The point of the mesh nearest `p`, however far: a small box first, then the whole mesh;
    // false (outputs untouched) only for a mesh with no polygon.
    bool NearestAnywhere(const glm::vec3& p, glm::vec3& out, dtPolyRef* ref = nullptr) const;
    // The corners of the shortest path from `from` to `to` (both snapped onto the mesh), start and
    // end included; false when either end is off the mesh. A path that cannot reach `to` ends at
    // the reachable point nearest it.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to,
                       std::vector<glm::vec3>& corners) const;

  private:
    NavMesh() = default;

    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtQueryFilter _filter;
    NavMeshSettings _settings;
    int _polygons = 0;
    glm::vec3 _min{0.0f}, _max{0.0f};
};

}  // namespace engine
