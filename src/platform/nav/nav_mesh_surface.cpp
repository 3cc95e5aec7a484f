#include "platform/nav/nav_mesh_surface.h"

#include "platform/core/engine.h"
#include "platform/nav/navigation_world.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh() {
    return NavigationWorld::Current().BuildFor(*this);
}

void NavMeshSurface::OnEnable() {
    NavigationWorld::Current().SurfaceEnabled(*this);
}

void NavMeshSurface::OnDisable() {
    if (auto* world = Engine::Current().FindSystem<NavigationWorld>())
        world->SurfaceDisabled(*this);
}

}  // namespace engine
