#pragma once
// Keeps the level's merge listener listening while the level plays: its reactions (the merged
// unit's entrance) run on every merge of the scene.

#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzMergeListener;

namespace content {

class MergeReactions : public engine::Component {
  public:
    engine::Ref<MzMergeListener> listener;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace content
