/*
 * Turns a kick event into a delayed sequence: ask the AI for a tile, move the shared target onto
 * it, start the animation, and launch the ball when the foot should meet it. Each stage is
 * scheduled by name through Invoke. The level outcome events pick the closing animation.
 */
#include "modes/tictactoe/opponent.h"

#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "framework/events/rigid_body_event.h"
#include "framework/register_event.h"
#include "modes/tictactoe/ai.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/kicker_actions.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/target.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

using namespace Mazlo::Tools::Events;

// These names must match the strings passed to Invoke below.
TicTacToeOpponent::TicTacToeOpponent() {
    BindOperation("Kick", [this] { Kick(); });
    BindOperation("KickToTarget", [this] { KickToTarget(); });
}

void TicTacToeOpponent::OnEnable() {
    MzEventStartListening<TicTacToeOpponentEvent>(this);
    // The level's outcome is the player's, so its completion is this kicker's defeat; a draw also
    // plays the defeat.
    MzLevelManager::onLevelComplete.Add(this, &TicTacToeOpponent::PlayDefeatAnimation);
    MzLevelManager::onLevelFailed.Add(this, &TicTacToeOpponent::PlayVictoryAnimation);
    MzLevelManager::onLevelDraw.Add(this, &TicTacToeOpponent::PlayDefeatAnimation);
}

void TicTacToeOpponent::OnDisable() {
    MzEventStopListening<TicTacToeOpponentEvent>(this);
    MzLevelManager::onLevelComplete.Remove(this, &TicTacToeOpponent::PlayDefeatAnimation);
    MzLevelManager::onLevelFailed.Remove(this, &TicTacToeOpponent::PlayVictoryAnimation);
    MzLevelManager::onLevelDraw.Remove(this, &TicTacToeOpponent::PlayDefeatAnimation);
}

void TicTacToeOpponent::OnMzEvent(TicTacToeOpponentEvent e) {
    if (e.Event == TicTacToeOpponentEvents::KickToTarget) Invoke("KickToTarget", e.delay);
}

// Without an AI, or when the AI returns no tile, no kick is scheduled.
void TicTacToeOpponent::KickToTarget() {
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    TicTacToeAI* ai = match ? match->TicTacToeAI.Get() : nullptr;
    if (!ai) return;
    if (engine::Transform* tile = ai->MakeAITurn()) SetTarget(tile);
}

void TicTacToeOpponent::SetTarget(engine::Transform* targetT) {
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    TicTacToeTarget* target = match ? match->Target() : nullptr;
    if (!targetT || !target) return;
    engine::Transform& t = target->GetTransform();
    const glm::vec3 aim = targetT->Position();
    // The target takes the tile's x and y but keeps its own depth: a tile at (1, 2, 5) and a
    // target at z = 3 give (1, 2, 3).
    t.SetPosition({aim.x, aim.y, t.Position().z});
    PlayKickAnimation();
    // Enabled before the launch so that the target can register the ball. With the default values
    // the ball leaves after 0.3 seconds and arrives 0.7 later, one second in all.
    target->EnableCollider();
    Invoke("Kick", kickDelay);
}

void TicTacToeOpponent::Kick() {
    TicTacToeKickerActions::LaunchBallAtTarget(reachTime);
    MzGameManager::PlayHaptics(engine::HapticPreset::MediumImpact);
}

void TicTacToeOpponent::PlayKickAnimation() {
    TicTacToeKickerActions::PlayState(animator.Get(), "Kick");
}

void TicTacToeOpponent::PlayVictoryAnimation() {
    TicTacToeKickerActions::PlayState(animator.Get(), "Victory");
}

void TicTacToeOpponent::PlayDefeatAnimation() {
    TicTacToeKickerActions::PlayState(animator.Get(), "Defeat");
}
