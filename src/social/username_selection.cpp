/*
 * Checks the typed name step by step and stores it only when it passes every test. A refused text
 * changes just the message, so "Mia" followed by "Mia7" leaves "Mia" stored.
 */
#include "social/username_selection.h"

#include "framework/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "util/utilities.h"

void MzUsernameSelection::SetUsername(const std::string& username) {
    // The first failing test picks the message: "7 Mia" is told about its space, not its first
    // character.
    if (username.empty())
        ShowMessage("Username Can't Be Empty");
    else if (MzUtilities::ContainSpaces(username))
        ShowMessage("Username Shouldn't Contain Spaces");
    else if (!MzUtilities::StartsWithLetter(username))
        ShowMessage("Username Must Start With A Letter");
    else if (MzUtilities::ContainOnlyLetters(username)) {
        HideMessage();
        _userName = username;
    } else
        ShowMessage("Username Must Only Contain Letters.");
    MzUserDataEvent::CheckSubmitButtonInteraction();
}

void MzUsernameSelection::ShowMessage(const std::string& message) {
    if (!infoText) return;
    infoText->SetText(message);
    infoText->GetGameObject().SetActive(true);
}

void MzUsernameSelection::HideMessage() {
    if (infoText) infoText->GetGameObject().SetActive(false);
}
