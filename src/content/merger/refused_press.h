#pragma once
// Answers a press on a greyed-out control: the control shakes and, when it shows a price, the
// price flashes red, so a player who cannot buy or fight yet sees why nothing happened. Only a
// press that lands on the control while it is shown and not interactable counts; the feedback
// runs on real time, so it also plays in slow motion.
//
// Scene wiring: on the control's object, button naming its engine button; `shaken` (the visible
// face; the control itself when unset) and `price` optional.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace content {

class RefusedPress : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> shaken;
    engine::Ref<engine::Text> price;
    float duration = 0.45f;
    // Sideways swing at the start, in canvas units.
    float amplitude = 26;
    glm::vec4 flashColor{1.0f, 0.25f, 0.2f, 1};

    // Presses refused so far, and whether the feedback of the last one is still playing.
    int Refused() const { return _refused; }
    bool Playing() const { return _left > 0; }

  protected:
    void OnUpdate() override;
    void OnDisable() override;

  private:
    void Begin();
    void Settle();

    int _refused = 0;
    float _left = 0;
    glm::vec2 _home{0};
    glm::vec4 _priceColor{1};
};

}  // namespace content
