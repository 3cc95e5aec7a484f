#include "modes/tictactoe/player_helper_text.h"

#include <stdexcept>

#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "framework/register_event.h"
#include "modes/tictactoe/match_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/unknown_value.h"
#include "platform/ui/text.h"
#include "util/utilities.h"

using namespace Mazlo::Tools::Events;

void TicTacToePlayerHelperText::OnEnable() {
    MzEventStartListening<TicTacToeMatchManagerEvent>(this);
    MzEventStartListening<MzClickToSelectEvent>(this);
    MzLevelManager::onLevelFailed.Add(this, &TicTacToePlayerHelperText::HidePlayerHelperText);
    MzLevelManager::onLevelComplete.Add(this, &TicTacToePlayerHelperText::HidePlayerHelperText);
}

void TicTacToePlayerHelperText::OnDisable() {
    MzEventStopListening<TicTacToeMatchManagerEvent>(this);
    MzEventStopListening<MzClickToSelectEvent>(this);
    MzLevelManager::onLevelFailed.Remove(this, &TicTacToePlayerHelperText::HidePlayerHelperText);
    MzLevelManager::onLevelComplete.Remove(this, &TicTacToePlayerHelperText::HidePlayerHelperText);
}

void TicTacToePlayerHelperText::OnStart() {
    StartRoutine(ShowAtStart());
}

engine::Routine TicTacToePlayerHelperText::ShowAtStart() {
    // The match is looked up after the wait, so a manager that appears within the first 0.1
    // seconds is still found. This path has no level check: on level 5 the hint still shows here
    // if the player opens.
    co_await *MzUtilities::GetWaitForSeconds(0.1f);
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    if (match && match->FirstTurn == MatchAgents::Player) ShowPlayerHelperText();
}

void TicTacToePlayerHelperText::OnMzEvent(TicTacToeMatchManagerEvent e) {
    switch (e.Agent) {
        case MatchAgents::Opponent:
            HidePlayerHelperText();
            return;
        case MatchAgents::Player:
            if (MzGameManager::LevelNumber() == 1) ShowPlayerHelperText();
            return;
    }
    engine::ThrowUnknownValue("Agent");
}

void TicTacToePlayerHelperText::OnMzEvent(MzClickToSelectEvent e) {
    switch (e.EventType) {
        case ClickToSelectEventType::OnSelection:
            HidePlayerHelperText();
            return;
        case ClickToSelectEventType::EnableDisable:
        case ClickToSelectEventType::ChangeTag:
        case ClickToSelectEventType::OnRelease:
            return;
    }
    engine::ThrowUnknownValue("EventType");
}

void TicTacToePlayerHelperText::ShowPlayerHelperText() {
    if (engine::Text* text = playerHelperText.Get()) text->GetGameObject().SetActive(true);
}

void TicTacToePlayerHelperText::HidePlayerHelperText() {
    engine::Text* text = playerHelperText.Get();
    if (text && text->GetGameObject().ActiveInHierarchy()) text->GetGameObject().SetActive(false);
}
