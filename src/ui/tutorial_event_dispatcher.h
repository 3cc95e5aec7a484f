#pragma once
// The tutorial events as parameterless operations, for binding to any scene callback (a step's
// onExecute, the end of an animation).

#include "platform/core/component.h"

class MzTutorialEventDispatcher : public engine::Component {
  public:
    void StartTutorial();
    void Next();
    void Previous();
    void EndTutorial();
};
