/*
 * Runs a fight through three phases: waiting for the Fight event, watching both sides frame by
 * frame, then holding a fixed verdict for a short delay before telling the level manager. The
 * counts come from the shared list of fighters, so nothing has to be registered here.
 */
#include "content/merger/fight_referee.h"

#include "content/merger/fighter_brain.h"
#include "flow/level_manager.h"
#include "framework/register_event.h"
#include "platform/core/time.h"
#include "toolkit/health/health.h"

namespace content {

using namespace Mazlo::Tools::Events;
using MzGameSpecificEvents::MzMergerSpecificEvents;

namespace {

// The health the side has left, in shares of its fighters' full health.
float HealthLeft(Side side) {
    float left = 0;
    for (const FighterBrain* f : FighterBrain::All())
        if (f->side == side && f->Standing() && f->health)
            left += f->health->CurrentHealth;
    return left;
}

}  // namespace

void FightReferee::OnEnable() {
    MzEventStartListening<MzMergerSpecificEvents>(this);
}

void FightReferee::OnDisable() {
    MzEventStopListening<MzMergerSpecificEvents>(this);
}

void FightReferee::OnMzEvent(MzMergerSpecificEvents e) {
    // A repeated Fight event during a running fight is ignored, so it can't set the clock back and
    // stretch the time limit.
    if (e.vexloEvents != MzMergerConstants::Enums::MergerSpecificEvents::Fight || _fighting) return;
    _fighting = true;
    _elapsed = 0;
}

void FightReferee::OnUpdate() {
    if (!_fighting) return;
    const float dt = engine::Time::DeltaTime();
    _elapsed += dt;
    if (!_decided) {
        // The fighters come onto the pitch in the fight's first frame.
        if (_elapsed < 0.1f) return;
        // Counted only after the first 0.1 s, since with nobody on the pitch yet both counts would
        // be 0 and the fight would be lost at once.
        const int mine = FighterBrain::Standing(Side::Player);
        const int theirs = FighterBrain::Standing(Side::Enemy);
        if (mine > 0 && theirs > 0 && _elapsed < timeLimit) return;
        _decided = true;
        // If both sides fall in the same frame the player loses. At the time limit 120 health
        // against 90 wins, while 90 against 90 loses, as the comparison is strict.
        _won = theirs == 0 ? mine > 0 : (mine > 0 && HealthLeft(Side::Player) > HealthLeft(Side::Enemy));
        return;
    }
    _sinceDecided += dt;
    if (_sinceDecided < verdictDelay) return;
    _fighting = false;
    MzLevelManager* level = MzLevelManager::Instance();
    if (!level) return;
    if (_won)
        level->LevelComplete();
    else
        level->LevelFailed();
}

}  // namespace content
