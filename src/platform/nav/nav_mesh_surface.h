#pragma once
// Marks a scene as walkable: the navigation mesh is built from the scene's static colliders on
// `settings.layers` when the scene has been built (or, for a surface added at run time, before
// the agents next move), and again whenever BuildNavMesh is called.

#include "platform/core/component.h"
#include "platform/nav/nav_mesh_settings.h"

namespace engine {

class NavMeshSurface : public Component {
  public:
    NavMeshSettings settings;

    // Builds the mesh now from the colliders as they are; false (with an error line) when no mesh
    // could be built, and the agents then stand still.
    bool BuildNavMesh();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
