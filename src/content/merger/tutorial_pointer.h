#pragma once
// The finger of the merge tutorial: it taps on a button again and again, or drags from one point of
// the pitch to another, over whatever the current step asks for. It lives on a full-screen layer
// of the canvas and follows its target every frame (a button that moves, units that pop).

#include <functional>
#include <optional>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class RectTransform;
}

namespace content {

class TutorialPointer : public engine::Component {
  public:
    // From where to where a drag goes, in the world; none while there is nothing to drag.
    using DragPath = std::function<std::optional<std::pair<glm::vec3, glm::vec3>>()>;

    // The finger's own rectangle (a child of this object's full-screen layer).
    engine::Ref<engine::RectTransform> finger;

    static constexpr float kTapPeriod = 0.9f;
    static constexpr float kDragPeriod = 1.6f;

    void TapOn(engine::RectTransform& button);
    void DragAlong(DragPath path);
    void Hide();

  protected:
    void OnUpdate() override;

  private:
    void Show(glm::vec2 screen, float press);

    engine::Ref<engine::RectTransform> _button;
    DragPath _path;
    float _time = 0;
};

}  // namespace content
