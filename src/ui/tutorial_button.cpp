/*
 * A press goes out as the ordinary button event first, then raises the tutorial event selected by
 * buttonAction.
 */
#include "ui/tutorial_button.h"

#include <stdexcept>
#include <string>

#include "framework/events.h"

void MzTutorialButton::Execute() {
    MzUIButton::Execute();
    switch (buttonAction) {
        case ButtonAction::Next:
            MzTutorialEvent::Next();
            return;
        case ButtonAction::Previous:
            MzTutorialEvent::Previous();
            return;
    }
    // Both enumerators return above, so only a stored number other than 0 or 1 gets here.
    throw std::out_of_range("buttonAction " + std::to_string(static_cast<int>(buttonAction)));
}
