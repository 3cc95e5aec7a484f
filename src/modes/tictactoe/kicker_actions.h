#pragma once
// What both kickers do the same way: throw the ball at the shared target and cross-fade their
// animator to a named state.

#include <string_view>

namespace engine {
class Animator;
}

namespace TicTacToeKickerActions {

// Launches the ball at the match's target so it arrives after `reachTime`.
void LaunchBallAtTarget(float reachTime);
// Cross-fades to "Kick", "Victory" or "Defeat" with the kickers' short transition; no animator,
// no-op.
void PlayState(engine::Animator* animator, std::string_view state);

}  // namespace TicTacToeKickerActions
