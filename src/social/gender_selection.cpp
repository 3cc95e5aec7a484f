/*
 * Button presses and selection events meet here. A press on a gender button becomes a
 * MzGenderSelectionEvent, and handling that event stores the choice in a static field and switches
 * the two markers. The last step asks for a new check of the submit button.
 */
#include "social/gender_selection.h"

#include "framework/register_event.h"

#include "platform/core/game_object.h"
#include "social/gender_selection_button.h"

using namespace Mazlo::Tools::Events;

namespace {
void Show(const engine::Ref<engine::GameObject>& marker, bool shown) {
    if (marker) marker->SetActive(shown);
}
}  // namespace

void MzGenderSelection::OnEnable() {
    MzEventStartListening<MzGenderSelectionEvent>(this);
    MzEventStartListening<MzUIButtonEvent>(this);
}

void MzGenderSelection::OnDisable() {
    MzEventStopListening<MzGenderSelectionEvent>(this);
    MzEventStopListening<MzUIButtonEvent>(this);
}

void MzGenderSelection::OnMzEvent(MzUIButtonEvent e) {
    // MzUIButtonEvent can carry other kinds of button; for those the cast gives null and the press
    // is ignored.
    if (auto* button = dynamic_cast<MzGenderSelectionButton*>(e.ButtonType.Get()))
        MzGenderSelectionEvent::SelectGender(button->SelectGender());
}

void MzGenderSelection::OnMzEvent(MzGenderSelectionEvent e) {
    _selectedGender = e.SelectedGender;
    switch (e.SelectedGender) {
        case Gender::Male:
            Show(maleSelection, true);
            Show(femaleSelection, false);
            break;
        case Gender::Female:
            Show(maleSelection, false);
            Show(femaleSelection, true);
            break;
        case Gender::None:
            Show(maleSelection, false);
            Show(femaleSelection, false);
            break;
        default:
            break;  // a value outside the enumeration leaves the markers as they are
    }
    // Must follow the store to _selectedGender: MzUserData's check reads it through
    // SelectedGender() and would otherwise judge the previous choice.
    MzUserDataEvent::CheckSubmitButtonInteraction();
}
