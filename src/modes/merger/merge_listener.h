#pragma once
// Runs the level content's reactions (sounds, effects) after every merge, between
// StartListening() and StopListening(). The content starts it; a listener that goes away stops
// listening with it.

#include "platform/core/component.h"
#include "platform/core/delegate_list.h"

class MzMergeListener : public engine::Component {
  public:
    engine::DelegateList<> onMerge;

    void StartListening();
    void StopListening();
    void OnMerge();

  protected:
    void OnDestroy() override;
};
