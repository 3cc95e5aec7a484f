#pragma once
// The ordinary tutorial step: its start and end run callbacks configured with the scene, typically
// showing and hiding a hint, an arrow or a highlighted control.
//
//   step.onExecute.Add(&hint, "show", [&hint] { hint.SetActive(true); });
//   step.onEnd.Add(&hint, "hide", [&hint] { hint.SetActive(false); });

#include "platform/core/delegate_list.h"
#include "ui/tutorial_base.h"

class MzTutorial : public MzTutorialBase {
  public:
    engine::DelegateList<> onExecute;
    engine::DelegateList<> onEnd;

  protected:
    void Execute() override { onExecute.Invoke(); }
    void OnEnd() override { onEnd.Invoke(); }
};
