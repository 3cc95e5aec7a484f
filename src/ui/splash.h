#pragma once
// The first screen of the run: shows the splash for a while, covers the screen and asks the game
// manager for the player's current level.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

class MzFadePanel;

class MzSplash : public engine::Component {
  public:
    // How long the splash stays on view.
    float delayBeforeNextScene = 4;
    // Pause between starting to cover the screen and asking for the level.
    float delayBeforeSceneSwitch = 0.2f;
    // Covers the screen before the switch; optional.
    engine::Ref<MzFadePanel> fadePanel;

  protected:
    void OnStart() override;

  private:
    engine::Routine SplashRoutine();
};
