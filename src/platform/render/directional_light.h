#pragma once
// The sun: a light travelling along its object's forward (+Z) axis. The first live one lights the
// scene; without one a soft default from above and behind the camera is used.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class RenderSystem;

class DirectionalLight : public Component {
  public:
    ~DirectionalLight() override;

    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;

    glm::vec3 Direction() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
