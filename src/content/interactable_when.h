#pragma once
// Greys a framework button out when it starts unless its condition holds (the leaderboard button
// of a game without a leaderboard).

#include <functional>

#include "platform/core/component.h"

namespace content {

class InteractableWhen : public engine::Component {
  public:
    std::function<bool()> condition;

  protected:
    void OnStart() override;
};

}  // namespace content
