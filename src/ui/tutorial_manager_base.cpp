/*
 * Subscribes to tutorial events on enable, unsubscribes on disable, and routes each event received
 * in between to the matching hook of the subclass.
 */
#include "ui/tutorial_manager_base.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"

using namespace Mazlo::Tools::Events;

// A subclass that overrides OnEnable or OnDisable must call this version too, or the subscription
// is not made or not removed.
void MzTutorialManagerBase::OnEnable() {
    MzEventStartListening<MzTutorialEvent>(this);
}

void MzTutorialManagerBase::OnDisable() {
    MzEventStopListening<MzTutorialEvent>(this);
}

void MzTutorialManagerBase::OnMzEvent(MzTutorialEvent e) {
    switch (e.TutorialEvent) {
        case MzTutorialEventType::StartTutorial:
            OnStartTutorial();
            return;
        case MzTutorialEventType::EndTutorial:
            OnEndTutorial();
            return;
        case MzTutorialEventType::Next:
            OnNextTutorial();
            return;
        case MzTutorialEventType::Previous:
            OnPreviousTutorial();
            return;
    }
    // A value without a case above throws instead of being dropped silently.
    throw std::out_of_range("TutorialEvent " + std::to_string(static_cast<int>(e.TutorialEvent)));
}
