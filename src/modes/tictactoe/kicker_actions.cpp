/*
 * Holds the ball launch and the animation change as free functions without state, so both kickers
 * share them.
 */
#include "modes/tictactoe/kicker_actions.h"

#include "framework/events/rigid_body_event.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/target.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace TicTacToeKickerActions {

// Reads the target when called, so the kicker must have moved it beforehand; without a match or
// target nothing is launched.
void LaunchBallAtTarget(float reachTime) {
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    TicTacToeTarget* target = match ? match->Target() : nullptr;
    if (target)
        MzRigidBodyEvent<TicTacToeBall>::LaunchProjectile(&target->GetTransform(), reachTime);
}

void PlayState(engine::Animator* animator, std::string_view state) {
    if (animator) animator->CrossFade(state, 0.02f);
}

}  // namespace TicTacToeKickerActions
