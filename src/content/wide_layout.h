#pragma once
// Moves a UI rectangle to another place when the window is wide: the merge controls sit side by
// side under the base in a portrait window, and in the corners of a landscape or very wide one,
// where the base (in the middle of the view) leaves room for them.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace content {

class WideLayout : public engine::Component {
  public:
    // Where the rectangle sits in a portrait window (its anchor and its position from it)...
    glm::vec2 narrowAnchor{0.5f, 0};
    glm::vec2 narrowPosition{0, 0};
    // ...and in a window at least `wideAspect` times as wide as high.
    glm::vec2 wideAnchor{0.5f, 0};
    glm::vec2 widePosition{0, 0};
    float wideAspect = 0.8f;

    bool Wide() const { return _wide; }

  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Apply(bool wide);
    bool _wide = false;
    bool _applied = false;
};

}  // namespace content
