#include "platform/core/camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace engine {

namespace {

// An engine's live cameras in enable order (the order the per-frame list keeps them in).
class LiveCameras : public EngineSystem {
  public:
    std::vector<Camera*> cameras;
};

}  // namespace

float Camera::Aspect() const {
    // With no override a 540 by 960 screen gives 0.5625; the casts keep the division from
    // truncating to 0.
    if (aspectOverride > 0) return aspectOverride;
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 pos = t.Position();
    return glm::lookAtLH(pos, pos + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

CameraView Camera::View() const {
    const Transform& t = GetTransform();
    CameraView v;
    v.viewProjection = ViewProjectionMatrix();
    v.position = t.Position();
    const glm::quat q = t.Rotation();
    v.forward = q * glm::vec3(0, 0, 1);
    v.right = q * glm::vec3(1, 0, 0);
    v.up = q * glm::vec3(0, 1, 0);
    v.screen = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    v.nearClipPlane = nearClipPlane;
    return v;
}

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const glm::vec3 ndc = glm::vec3(clip) / w;
    const float depth = glm::dot(world - position, forward);
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, depth};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * screen.x, v.y * screen.y, v.z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return View().WorldToViewportPoint(world);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return View().WorldToScreenPoint(world);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // Maps pixels to -1..1: on a 540 wide screen x = 135 becomes -0.5.
    const glm::vec2 ndc{screen.x / static_cast<float>(Screen::Width()) * 2 - 1,
                        screen.y / static_cast<float>(Screen::Height()) * 2 - 1};
    const glm::mat4 inv = glm::inverse(ViewProjectionMatrix());
    glm::vec4 nearPt = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farPt = inv * glm::vec4(ndc, 1, 1);
    nearPt /= nearPt.w;
    farPt /= farPt.w;
    Ray ray;
    ray.direction = glm::normalize(glm::vec3(farPt - nearPt));
    ray.origin = GetTransform().Position();
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray ray = ScreenPointToRay({screen.x, screen.y});
    // z is the distance along the camera's forward axis, not along the ray.
    const float along = glm::dot(ray.direction, GetTransform().Forward());
    // Divided by the cosine to the forward axis: z = 8 with a cosine of 0.8 lies 10 units along
    // the ray.
    return ray.origin + ray.direction * (screen.z / (along != 0 ? along : 1e-6f));
}

void Camera::OnEnable() {
    // Kept so that disabling edits the same list even if another engine is current by then.
    _engine = &Engine::Current();
    _engine->GetSystem<LiveCameras>().cameras.push_back(this);
}

void Camera::OnDisable() {
    if (!_engine) return;
    if (auto* live = _engine->FindSystem<LiveCameras>()) std::erase(live->cameras, this);
    _engine = nullptr;
}

Camera* Camera::Main() {
    const auto* live = Engine::Current().FindSystem<LiveCameras>();
    if (!live) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : live->cameras) {
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
