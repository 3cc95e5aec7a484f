#pragma once
// What the fade overlay shows while it covers the screen between two scenes: a spinning ball, so a
// covered screen reads as "loading", never as a blank one. It lives under the overlay and follows
// the overlay image's alpha, so it fades in and out with the cover.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace engine

namespace content {

class CoverContent : public engine::Component {
  public:
    engine::Ref<engine::Image> cover;
    engine::Ref<engine::CanvasGroup> group;

  protected:
    void OnUpdate() override;
};

// Builds the ball and its follower under the overlay object (which carries `cover`).
void BuildCoverContent(engine::GameObject& overlay, engine::Image& cover);

}  // namespace content
