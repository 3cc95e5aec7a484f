#pragma once
// Keeps a piece of the world (the board's turn texts) out of sight while the home screen is up and
// pops it in when play begins: shrunk to nothing at the level's start and load, grown back to its
// size at progress.

#include <glm/glm.hpp>

#include "framework/event_listener_interface.h"
#include "framework/events/level_state_event.h"
#include "platform/core/component.h"

namespace content {

class RevealOnPlay : public engine::Component,
                     public Mazlo::Tools::Events::IMzEventListener<MzLevelStateEvent> {
  public:
    float duration = 0.35f;

    void OnMzEvent(MzLevelStateEvent e) override;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec3 _fullScale{1.0f};
};

}  // namespace content
