/*
 * Plays one clip for a launch of the ball, choosing it by comparing the launch's destination with
 * the match's target. Other ball commands are ignored, and nothing is kept between events.
 */
#include "modes/tictactoe/sound_cues.h"

#include "flow/sound_manager.h"
#include "framework/register_event.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/target.h"
#include "platform/core/game_object.h"

using namespace Mazlo::Tools::Events;

void TicTacToeSoundCues::OnEnable() {
    MzEventStartListening<MzRigidBodyEvent<TicTacToeBall>>(this);
}

void TicTacToeSoundCues::OnDisable() {
    MzEventStopListening<MzRigidBodyEvent<TicTacToeBall>>(this);
}

void TicTacToeSoundCues::OnMzEvent(MzRigidBodyEvent<TicTacToeBall> e) {
    if (e.Event != MzRigidBodyEvents::LaunchProjectile) return;
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    // With no match the target is null, so the launch counts as a bounce.
    const TicTacToeTarget* target = match ? match->Target() : nullptr;
    // A throw at the target is a kick; any other throw is the target sending the ball back.
    const bool kick = target && e.TargetTransform.Get() == &target->GetTransform();
    const engine::AudioClipPtr& clip = kick ? kickClip : bounceClip;
    if (!clip) return;
    // The sound comes from the ball's position, or from this object's if no ball is assigned.
    const glm::vec3 at = ball ? ball->GetTransform().Position() : GetTransform().Position();
    MzSoundManager::Instance()->PlayFx(clip, at);
}
