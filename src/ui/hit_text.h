#pragma once
// One floating text ("+10", "GOAL!"): it jumps up and sideways, grows a little, fades out and
// destroys itself.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}

class HitText : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    float duration = 0.5f;

    // Height of the jump's end above the start, the hop's height, and the sideways spread, in the
    // units of the canvas the text lives in.
    static constexpr float kRise = 80;
    static constexpr float kHop = 20;
    static constexpr float kSpread = 100;

    virtual void PlayEffect();
    virtual void SetText(std::string txtToSet);
};
