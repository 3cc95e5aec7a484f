/*
 * Ties a soft shadow component to RenderSystem and, while it is enabled, tags the renderers under
 * its object with itself.
 */
#include "platform/render/contact_shadow.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

namespace engine {

ContactShadow::~ContactShadow() {
    if (_system) _system->Unregister(this);
}

void ContactShadow::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Register(this);
    for (Renderer* r : GetGameObject().GetComponentsInChildren<Renderer>(true))
        r->_shadowGroup = this;
}

void ContactShadow::OnDisable() {
    if (_system) _system->Unregister(this);
    // A renderer that another ContactShadow has claimed since then keeps that claim.
    for (Renderer* r : GetGameObject().GetComponentsInChildren<Renderer>(true))
        if (r->_shadowGroup == this) r->_shadowGroup = nullptr;
}

}  // namespace engine
