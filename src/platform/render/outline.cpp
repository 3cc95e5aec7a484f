/*
 * Points the mesh renderers found at enable time at this outline; disabling detaches just those
 * still alive and still pointing here, so another outline's claim survives.
 */
#include "platform/render/outline.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

void Outline::OnEnable() {
    _targets.clear();
    for (MeshRenderer* r : GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        r->SetOutline(this);
        _targets.emplace_back(r);
    }
}

void Outline::OnDisable() {
    for (auto& r : _targets)
        if (r && r->GetOutline() == this) r->SetOutline(nullptr);
    _targets.clear();
}

}  // namespace engine
