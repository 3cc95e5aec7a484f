/*
 * Forwards each call to the static function of the same name on MzTutorialEvent and keeps no state
 * between calls.
 */
#include "ui/tutorial_event_dispatcher.h"

#include "framework/events/tutorial_event.h"

void MzTutorialEventDispatcher::StartTutorial() {
    MzTutorialEvent::StartTutorial();
}

void MzTutorialEventDispatcher::Next() {
    MzTutorialEvent::Next();
}

void MzTutorialEventDispatcher::Previous() {
    MzTutorialEvent::Previous();
}

void MzTutorialEventDispatcher::EndTutorial() {
    MzTutorialEvent::EndTutorial();
}
