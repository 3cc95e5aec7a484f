#pragma once
// A rule that changes mid-game is announced: when play begins, a one-line card on the pitch under
// the goal (never over it or its tiles) says what is new ("New rule: the opponent can kick into
// your tiles!") and goes after a few seconds of real time, or when the level ends. It takes no taps.
//
// Scene wiring: on the card's object (hidden until play), on the mode layer.

#include <string>

#include "framework/event_listener_interface.h"
#include "framework/events/level_state_event.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace content {

class RuleCard : public engine::Component,
                 public Mazlo::Tools::Events::IMzEventListener<MzLevelStateEvent> {
  public:
    static constexpr const char* kOverrideRule = "New rule: the opponent can kick into your tiles!";
    float duration = 4;

    bool Showing() const { return _left > 0; }
    void OnMzEvent(MzLevelStateEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void SetShown(bool shown);
    float _left = 0;
};

// The card on `layer`, for a level whose opponent may kick into the player's tiles.
RuleCard& BuildOverrideRuleCard(engine::GameObject& layer);

}  // namespace content
