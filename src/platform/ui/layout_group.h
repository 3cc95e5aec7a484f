#pragma once
// Base of the widgets that place their children (the vertical list of a leaderboard).

#include "platform/ui/ui_behaviour.h"

namespace engine {

class LayoutGroup : public UiBehaviour {
  public:
    // Places the active children inside this object's rectangle as of its last layout; the UI
    // pass calls it every frame, a scroll view calls it for its content before clamping.
    virtual void Arrange() = 0;
    void Layout(UiPass& pass) override;
};

}  // namespace engine
