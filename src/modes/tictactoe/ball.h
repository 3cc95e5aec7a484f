#pragma once
// The one ball of a match: a physics body driven through its own rigidbody event channel, placed in
// front of the first kicker by an event. Its collider carries the tag every trigger of the mode
// checks.

#include <glm/vec3.hpp>

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_ball_event.h"
#include "toolkit/physics/rigidbody.h"

class TicTacToeBall : public MzRigidbody<TicTacToeBall>,
                      public Mazlo::Tools::Events::IMzEventListener<TicTacToeBallEvent> {
  public:
    using MzRigidbody<TicTacToeBall>::OnMzEvent;

    glm::vec3 GetCurrentVelocity() { return GetVelocity(); }
    void SetCurrentVelocity(const glm::vec3& velocity) { SetVelocity(velocity); }
    // Moves the ball while its object is inactive, so it restarts cleanly at `pos`.
    void SetPosition(const glm::vec3& pos);

    void OnMzEvent(TicTacToeBallEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
