#pragma once
// One step of a tutorial: Run() begins it, End() ends it. What a step shows is up to the scene.

#include "platform/core/component.h"

class MzTutorialBase : public engine::Component {
  public:
    void Run() { Execute(); }
    void End() { OnEnd(); }

  protected:
    virtual void Execute() = 0;
    virtual void OnEnd() = 0;
};
