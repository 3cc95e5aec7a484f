#include "modes/tictactoe/player.h"

#include <algorithm>
#include <stdexcept>

#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "framework/events/rigid_body_event.h"
#include "framework/events/tic_tac_toe_tile_selection_event.h"
#include "framework/register_event.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/decision_clock.h"
#include "modes/tictactoe/kicker_actions.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/target.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/unknown_value.h"

using namespace Mazlo::Tools::Events;

TicTacToePlayer::TicTacToePlayer() {
    BindOperation("Kick", [this] { Kick(); });
}

void TicTacToePlayer::OnEnable() {
    MzEventStartListening<MzClickToSelectEvent>(this);
    MzEventStartListening<TicTacToePlayerEvent>(this);
    MzLevelManager::onLevelComplete.Add(this, &TicTacToePlayer::PlayVictoryAnimation);
    MzLevelManager::onLevelFailed.Add(this, &TicTacToePlayer::PlayDefeatAnimation);
    // A draw is played as a defeat for the player, just as it is for the opponent.
    MzLevelManager::onLevelDraw.Add(this, &TicTacToePlayer::PlayDefeatAnimation);
}

void TicTacToePlayer::OnDisable() {
    MzEventStopListening<MzClickToSelectEvent>(this);
    MzEventStopListening<TicTacToePlayerEvent>(this);
    MzLevelManager::onLevelComplete.Remove(this, &TicTacToePlayer::PlayVictoryAnimation);
    MzLevelManager::onLevelFailed.Remove(this, &TicTacToePlayer::PlayDefeatAnimation);
    MzLevelManager::onLevelDraw.Remove(this, &TicTacToePlayer::PlayDefeatAnimation);
}

void TicTacToePlayer::OnMzEvent(MzClickToSelectEvent e) {
    switch (e.EventType) {
        case ClickToSelectEventType::OnSelection:
            OnSelect(e.SelectedObject.Get());
            return;
        case ClickToSelectEventType::EnableDisable:
        case ClickToSelectEventType::ChangeTag:
        case ClickToSelectEventType::OnRelease:
            return;
    }
    engine::ThrowUnknownValue("EventType");
}

void TicTacToePlayer::OnMzEvent(TicTacToePlayerEvent e) {
    if (e.Event == TicTacToePlayerEvents::KickToTarget) KickToTarget(e.timePassedInDecision);
}

void TicTacToePlayer::OnSelect(engine::GameObject* go) {
    const MzLevelManager* level = MzLevelManager::Instance();
    if (!go || !level || level->LevelState != MzLevelState::Progress || Target) return;
    // The ring has run out: this tap comes too late, even in the frame the time is up.
    if (TicTacToeDecisionClock::TimeUp()) return;
    Target = &go->GetTransform();
    HasTarget = true;
    TicTacToeTileSelectionEvent::Trigger(go->InstanceId(), TicTacToeTileSelectionEvents::Select);
    MzClickToSelectEvent::EnableClickToSelect(false);
    if (!_firstBall) {
        _firstBall = true;
        // In a match the player opens, the ball already lies at the player's feet.
        const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
        if (!match || match->FirstTurn != TicTacToeMatchManager::MatchAgents::Opponent)
            SetTarget(Target.Get(), 0);
    }
}

// Relies on the stored choice; with none, SetTarget returns without moving the target or
// scheduling a kick.
void TicTacToePlayer::KickToTarget(float timePassedInDecision) {
    SetTarget(Target.Get(), timePassedInDecision);
}

void TicTacToePlayer::SetTarget(engine::Transform* targetT, float timePassedInDecision) {
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    TicTacToeTarget* target = match ? match->Target() : nullptr;
    if (!targetT || !target) return;
    engine::Transform& t = target->GetTransform();
    const glm::vec3 aim = targetT->Position();
    // Only x and y follow the tile, so the target stays in its own plane.
    t.SetPosition({aim.x, aim.y, t.Position().z});
    PlayKickAnimation();
    target->EnableCollider();
    // The result stays between 0 and kickDelay: a time of 0 or less gives the full delay, and one
    // of kickDelay or more launches without delay. std::clamp requires ordered bounds, so
    // kickDelay must not be negative.
    Invoke("Kick", std::clamp(kickDelay - timePassedInDecision, 0.0f, kickDelay));
}

void TicTacToePlayer::Kick() {
    TicTacToeKickerActions::LaunchBallAtTarget(reachTime);
    // Cleared at launch and not at selection, which blocks a second choice during the run-up. The
    // launch itself aims at the shared target, so it does not need this reference.
    Target = nullptr;
    HasTarget = false;
    MzGameManager::PlayHaptics(engine::HapticPreset::MediumImpact);
}

void TicTacToePlayer::PlayKickAnimation() {
    TicTacToeKickerActions::PlayState(animator.Get(), "Kick");
}

void TicTacToePlayer::PlayVictoryAnimation() {
    TicTacToeKickerActions::PlayState(animator.Get(), "Victory");
}

void TicTacToePlayer::PlayDefeatAnimation() {
    TicTacToeKickerActions::PlayState(animator.Get(), "Defeat");
}
