#pragma once
// The clock of the player's decision: while the game runs in slow motion waiting for a tap, a ring
// over the ball drains with the seconds of real time left on the decision clock
// (TicTacToeDecisionClock, the same the deadline is read from), the number in it counts down and
// each second ticks. When slow motion ends with no tile chosen, time is up: `onTimeUp` runs before the
// level fails, so the failed card and the board can say so.

#include "framework/event_listener_interface.h"
#include "framework/events/global_time_manager_event.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class TicTacToePlayer;

namespace content {

class SlowMotionCountdown
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<MzGlobalTimeManagerEvent> {
  public:
    engine::Ref<engine::GameObject> view;  // shown while the clock runs (pinned when shown)
    engine::Ref<engine::Image> fill;       // a radial fill: the share of the time left
    engine::Ref<engine::Text> seconds;     // the whole seconds left
    engine::Ref<TicTacToePlayer> player;   // whose tap stops the clock
    engine::AudioClipPtr tickClip;
    engine::DelegateList<> onTimeUp;

    bool Running() const { return _running; }
    bool TimedOut() const { return _timedOut; }
    float Remaining() const { return _remaining; }

    void OnMzEvent(MzGlobalTimeManagerEvent e) override;

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void Begin();
    void End();
    void Show(int wholeSeconds);

    bool _running = false;
    bool _timedOut = false;
    float _duration = 3;
    float _remaining = 0;
    int _shownSeconds = -1;
};

}  // namespace content
