#pragma once
// Pins a UI element over a point of the 3D world, once each time it is enabled.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class MzUiToWorldPos : public engine::Component {
  public:
    engine::Ref<engine::Transform> placementPosition;
    glm::vec3 offset{0.0f};

    // Takes effect at the next enabling.
    void SetPlacementTransform(engine::Transform* placementTransform);

  protected:
    void OnEnable() override;

  private:
    engine::Ref<engine::Camera> _mainCamera;
};
