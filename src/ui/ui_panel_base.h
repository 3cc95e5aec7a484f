#pragma once
// A screen of the game (main menu, level-end panel, leaderboard, fade overlay): shown while its
// object is active, hidden while it is not.

#include "platform/core/component.h"
#include "platform/core/delegate_list.h"

class MzUIPanelBase : public engine::Component {
  public:
    // Run each time the panel's object becomes active / inactive.
    engine::DelegateList<> onPanelEnable;
    engine::DelegateList<> onPanelDisable;

    virtual void EnablePanel() = 0;
    virtual void DisablePanel() = 0;
    virtual void Activate(bool state) = 0;
};
