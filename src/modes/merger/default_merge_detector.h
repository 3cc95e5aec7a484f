#pragma once
// Two units merge when they are equal: the same level and the same sport.

#include "modes/merger/merge_interfaces.h"
#include "platform/core/component.h"

class MzDefaultMergeDetector : public engine::Component, public IMzMergeDetector {
  public:
    bool CanMerge(engine::GameObject* go1, engine::GameObject* go2) override;
};
