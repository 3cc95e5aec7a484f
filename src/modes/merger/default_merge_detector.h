#pragma once
// Two units merge by the merge rule (MzMergeRule), with the unit table of the base the second one
// (the unit dropped upon) stands on.

#include "modes/merger/merge_interfaces.h"
#include "platform/core/component.h"

class MzDefaultMergeDetector : public engine::Component, public IMzMergeDetector {
  public:
    bool CanMerge(engine::GameObject* go1, engine::GameObject* go2) override;
};
