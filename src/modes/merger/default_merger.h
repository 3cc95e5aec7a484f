#pragma once
// Merging removes both units; the merge manager then spawns their successor.

#include "modes/merger/merge_interfaces.h"
#include "platform/core/component.h"

class MzDefaultMerger : public engine::Component, public IMzMerger {
  public:
    void Merge(engine::GameObject* obj1, engine::GameObject* obj2) override;
};
