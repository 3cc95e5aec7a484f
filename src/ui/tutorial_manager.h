#pragma once
// Walks an ordered list of tutorial steps. Start runs step 0; Next ends the current step and runs
// the following one, or ends the tutorial from the last step; Previous ends the current step and
// runs the one before, or does nothing on step 0; End ends every step, from the last to the
// first, whether it ever ran or not, and goes back to step 0. Each operation first notifies its
// class-wide list, also when it then does nothing else.
//
// Scene wiring: the manager with its steps (MzTutorial components) in order; tutorial buttons,
// an MzTutorialEventDispatcher or the merge level manager (a tutorial level's Progress) raise the
// events.

#include <vector>

#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"
#include "ui/tutorial_base.h"
#include "ui/tutorial_manager_base.h"

class MzTutorialManager : public MzTutorialManagerBase {
  public:
    // The steps in order.
    std::vector<engine::Ref<MzTutorialBase>> tutorials;

    // Shared by every tutorial manager.
    static inline engine::DelegateList<> onStartTutorial;
    static inline engine::DelegateList<> onEndTutorial;
    static inline engine::DelegateList<> onNextTutorial;
    static inline engine::DelegateList<> onPreviousTutorial;

    int CurrentIndex() const { return _currentIndex; }

  protected:
    void OnStartTutorial() override;
    void OnEndTutorial() override;
    void OnNextTutorial() override;
    void OnPreviousTutorial() override;

  private:
    // The step at `index`; an empty list or an index past it throws std::out_of_range.
    MzTutorialBase* Step(int index) const;

    int _currentIndex = 0;
};
