#pragma once
// The match's sound effects: a kick sound when a kicker launches the ball at the target and a
// bounce when the target sends it back. It listens to the ball's own command channel, so the
// kickers and the target need not know about sound.

#include "framework/event_listener_interface.h"
#include "framework/events/rigid_body_event.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class TicTacToeBall;

class TicTacToeSoundCues
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<MzRigidBodyEvent<TicTacToeBall>> {
  public:
    engine::Ref<TicTacToeBall> ball;
    engine::AudioClipPtr kickClip;
    engine::AudioClipPtr bounceClip;

    void OnMzEvent(MzRigidBodyEvent<TicTacToeBall> e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
