#pragma once
// Sizes a modal card for the window: in a window wider than the portrait layout (a landscape
// window, a desktop one) the card grows, up to `maxScale`, while it still fits the window's height
// with a margin; and whatever the window, the small texts it is given are never drawn under
// `minPixels` pixels a line (their font grows in canvas units instead). It scales its own
// rectangle (a full-screen holder round the card, so the card's pop-in keeps its own scale).

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}

namespace content {

class CardFit : public engine::Component {
  public:
    // The card as drawn, ribbon and emblem included, in canvas units at scale 1.
    glm::vec2 extent{960, 1300};
    float maxScale = 1.6f;
    // Share of the window's height the grown card may take.
    float heightShare = 0.94f;
    float minPixels = 20;
    // Keeps `text` at minPixels or more; its font size and best-fit floor as built are the least
    // it ever gets.
    void KeepReadable(engine::Text& text);

    float Scale() const { return _scale; }

  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Apply();
    struct Readable {
        engine::Ref<engine::Text> text;
        float fontSize, minFontSize;
    };
    std::vector<Readable> _texts;
    float _scale = 1;
    glm::ivec2 _appliedFor{-1};
};

}  // namespace content
