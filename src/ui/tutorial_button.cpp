#include "ui/tutorial_button.h"

#include <stdexcept>
#include <string>

#include "framework/events.h"
#include "platform/core/unknown_value.h"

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
    engine::ThrowUnknownValue("buttonAction", buttonAction);
}
