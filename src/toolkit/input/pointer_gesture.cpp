#include "toolkit/input/pointer_gesture.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_system.h"

engine::RaycastHit MzCastPointerRay(const engine::Camera& camera, engine::LayerMask layers,
                                    engine::QueryTriggers triggers) {
    engine::RaycastHit hit;
    const glm::vec2 screen = engine::Input::PointerPosition();
    const glm::vec3 far = camera.ScreenToWorldPoint(glm::vec3(screen, camera.farClipPlane));
    const glm::vec3 origin = camera.ScreenToWorldPoint(glm::vec3(screen, camera.nearClipPlane));
    engine::Physics::Raycast(origin, far - origin, hit, engine::Physics::kInfinity, layers,
                             triggers);
    return hit;
}

bool MzPointerOverUi() {
    const auto* ui = engine::Engine::Current().FindSystem<engine::UiSystem>();
    return ui && ui->PointerOverUi();
}

engine::GameObject* MzPickedObject(const engine::RaycastHit& hit, bool tagFilter,
                                   const std::string& tag) {
    engine::Collider* collider = hit.collider.Get();
    if (!collider) return nullptr;
    if (tagFilter && !collider->GetGameObject().CompareTag(tag)) return nullptr;
    return &collider->GetGameObject();
}
