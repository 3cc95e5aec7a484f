#pragma once
// The splash's loading bar: it runs from empty to full over the time the splash stays up before
// it asks for the level (its wait and the cover's pause), so the first screen shows the game
// getting ready rather than standing still.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Slider;
}

namespace content {

class SplashProgress : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;
    // Seconds of game time from the splash's start to the level load.
    float duration = 4.2f;

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    double _started = 0;
};

}  // namespace content
