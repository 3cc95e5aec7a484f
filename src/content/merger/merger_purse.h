#pragma once
// Keeps a merge level playable whatever the player's purse. When the level loads, a player who
// could not buy a single unit for an empty board (or, in the tutorial, the two units it asks for)
// is given the difference; a lost or drawn fight pays the price of one unit, so the next attempt
// brings one more unit against the same army instead of the same fight again.

#include "framework/event_listener_interface.h"
#include "framework/events/level_state_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzTilesBase;

namespace content {

class MergerPurse : public engine::Component,
                    public Mazlo::Tools::Events::IMzEventListener<MzLevelStateEvent> {
  public:
    engine::Ref<MzTilesBase> playerBase;
    bool tutorial = false;

    // The points the player needs at the level's load: enough for the units the level expects.
    int Needed() const;
    void OnMzEvent(MzLevelStateEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnFightNotWon();
};

}  // namespace content
