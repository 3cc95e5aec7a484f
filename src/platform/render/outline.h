#pragma once
// Draws an outline around the meshes of its object (and its children) while enabled: the meshes
// are drawn again slightly inflated, back faces only, in the outline colour.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class MeshRenderer;

class Outline : public Component {
  public:
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    float width = 0.04f;  // world units

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Ref<MeshRenderer>> _targets;
};

}  // namespace engine
