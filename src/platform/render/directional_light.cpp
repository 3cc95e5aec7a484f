/*
 * Registers a light with RenderSystem on enable, unregisters it on disable or destruction if
 * _system is set, and takes its direction from the transform at each call.
 */
#include "platform/render/directional_light.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/render_system.h"

namespace engine {

DirectionalLight::~DirectionalLight() {
    if (_system) _system->Unregister(this);
}

glm::vec3 DirectionalLight::Direction() const {
    return GetTransform().Forward();
}

void DirectionalLight::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Register(this);
}

void DirectionalLight::OnDisable() {
    if (_system) _system->Unregister(this);
}

}  // namespace engine
