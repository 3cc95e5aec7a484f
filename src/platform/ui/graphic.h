#pragma once
// Base of the widgets that draw: a colour (multiplied by the tints and alphas of the widgets and
// groups above it) and whether the pointer can hit it.

#include <glm/glm.hpp>

#include "platform/ui/ui_behaviour.h"

namespace engine {

class Graphic : public UiBehaviour {
  public:
    glm::vec4 color{1, 1, 1, 1};
    // Takes part in the pointer test (and so blocks what lies under it).
    bool raycastTarget = true;

    // Hidden by the widget that owns it (a field's placeholder while it holds text); it still
    // takes part in the pointer test.
    void SetCulled(bool culled) { _culled = culled; }
    bool Culled() const { return _culled; }

    void Draw(UiPass& pass) override;

  protected:
    // Adds the quads of this graphic for the pass's current node.
    virtual void Fill(UiPass& pass) = 0;

  private:
    bool _culled = false;
};

}  // namespace engine
