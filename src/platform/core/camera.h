#pragma once
// A perspective camera looking along its object's +Z. Screen points are in pixels with the origin at
// the bottom-left corner; a screen point's z is the distance in front of the camera.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class Engine;

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a camera sees this frame, worked out once for many points: its combined matrix, place and
// axes, and the screen it maps onto. Stale once the camera, its parents or the screen change.
struct CameraView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    glm::vec2 screen{1.0f};  // pixels
    float nearClipPlane = 0.3f;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.53f, 0.78f, 0.95f, 1.0f};
    // Aspect ratio width/height; 0 follows the screen.
    float aspectOverride = 0.0f;

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    CameraView View() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // 0..1 across the screen
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The scene's main camera: the first live camera tagged "MainCamera", else the first live one.
    // Live cameras are listed as they are enabled, so asking each frame costs a short walk, and a
    // retagged camera counts at once.
    static Camera* Main();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Engine* _engine = nullptr;  // whose live list holds this camera
};

}  // namespace engine
