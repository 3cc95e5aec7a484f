#pragma once
// Runs the scene's own callbacks at the moment a level is won.

#include "platform/core/component.h"
#include "platform/core/delegate_list.h"

class MzOnLevelComplete : public engine::Component {
  public:
    engine::DelegateList<> onLevelComplete;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void HandleLevelComplete();
};
