#pragma once
// Keeps its object facing the main camera: parallel to the camera's view plane (not turned towards
// the camera's position), keeping the object's own roll.

#include <glm/glm.hpp>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzBillboard : public engine::Component {
  public:
    engine::Camera* MainCamera() const { return _mainCamera.Get(); }

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    engine::Ref<engine::Camera> _mainCamera;
    // Look direction in the camera's frame: the camera's backward axis.
    const glm::vec3 _offset{0.0f, 0.0f, -1.0f};
};
