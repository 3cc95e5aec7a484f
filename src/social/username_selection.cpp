#include "social/username_selection.h"

#include <cctype>
#include <vector>

#include "framework/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "util/utilities.h"

std::string MzUsernameSelection::Problems(const std::string& username) {
    if (username.empty()) return "Username can't be empty.";
    std::vector<std::string> wrong;
    if (MzUtilities::ContainSpaces(username)) wrong.emplace_back("can't contain spaces");
    if (!MzUtilities::StartsWithLetter(username)) wrong.emplace_back("must start with a letter");
    // Spaces are told apart; only other characters break the letters rule.
    std::string rest;
    for (char c : username)
        if (!std::isspace(static_cast<unsigned char>(c))) rest += c;
    if (!rest.empty() && !MzUtilities::ContainOnlyLetters(rest))
        wrong.emplace_back("must only contain letters");
    if (wrong.empty()) return {};
    std::string sentence = "Username ";
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        if (i > 0) sentence += i + 1 == wrong.size() ? " and " : ", ";
        sentence += wrong[i];
    }
    return sentence + ".";
}

void MzUsernameSelection::SetUsername(const std::string& username) {
    _problems = Problems(username);
    if (_problems.empty()) _userName = username;
    std::size_t letters = 0;
    for (unsigned char c : username) letters += (c & 0xC0) != 0x80;
    if (_cutAt > 0 && letters < static_cast<std::size_t>(_cutAt)) _cutAt = 0;
    Tell();
    MzUserDataEvent::CheckSubmitButtonInteraction();
}

void MzUsernameSelection::NameCut(int limit) {
    _cutAt = limit;
    Tell();
}

void MzUsernameSelection::Tell() {
    std::string message = _problems;
    if (_cutAt > 0) {
        if (!message.empty()) message += ' ';
        message += "Cut to " + std::to_string(_cutAt) + " letters.";
    }
    if (message.empty())
        HideMessage();
    else
        ShowMessage(message);
}

void MzUsernameSelection::ShowMessage(const std::string& message) {
    if (!infoText) return;
    infoText->SetText(message);
    infoText->GetGameObject().SetActive(true);
}

void MzUsernameSelection::HideMessage() {
    if (infoText) infoText->GetGameObject().SetActive(false);
}
