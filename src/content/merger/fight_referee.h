#pragma once
// Decides a merge level's fight. From the fight's start it watches both sides; when one side has
// no fighter standing the other has won, and a moment later (the last fall seen) the level is
// completed or failed. A fight that has not ended by the time limit goes to the side with more
// health left, so a stuck fight never holds a level forever.

#include "framework/event_listener_interface.h"
#include "framework/events/merger_specific_events.h"
#include "platform/core/component.h"

namespace content {

class FightReferee
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<MzGameSpecificEvents::MzMergerSpecificEvents> {
  public:
    float verdictDelay = 1.2f;
    float timeLimit = 60.0f;

    bool Fighting() const { return _fighting; }
    void OnMzEvent(MzGameSpecificEvents::MzMergerSpecificEvents e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    bool _fighting = false;
    bool _decided = false;
    bool _won = false;
    float _elapsed = 0;
    float _sinceDecided = 0;
};

}  // namespace content
