#include "modes/merger/fight/merger_fight_referee.h"

#include <stdexcept>
#include <string>

#include "flow/level_manager.h"
#include "framework/register_event.h"
#include "modes/merger/fight/merger_fighter.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/unknown_value.h"

using namespace Mazlo::Tools::Events;
using MzGameSpecificEvents::MzMergerSpecificEvents;
using MzMergerConstants::Enums::MergerSpecificEvents;

namespace {

int Index(FightSide side) {
    return side == FightSide::Enemy ? 1 : 0;
}

}  // namespace

void MzMergerFightReferee::OnEnable() {
    MzEventStartListening<MzMergerSpecificEvents>(this);
}

void MzMergerFightReferee::OnDisable() {
    MzEventStopListening<MzMergerSpecificEvents>(this);
}

void MzMergerFightReferee::OnMzEvent(MzMergerSpecificEvents e) {
    switch (e.vexloEvents) {
        case MergerSpecificEvents::Fight:
            BeginFight();
            return;
        case MergerSpecificEvents::SpawnMergeableObject:
            return;
    }
    engine::ThrowUnknownValue("vexloEvents", e.vexloEvents);
}

void MzMergerFightReferee::BeginFight() {
    // A repeated Fight event neither restarts a running fight nor reopens a decided one.
    if (_running || _ended) return;
    // The fighters spawned by this event start before the next frame's updates.
    _pending = true;
}

float MzMergerFightReferee::HealthShare(FightSide side) const {
    const float start = _startingHealth[Index(side)];
    // A side without starting health has no ratio to form: it counts as full before the fight and
    // as empty once it runs. Otherwise 150 left of 300 gives 0.5.
    if (!(start > 0)) return _running || _ended ? 0.0f : 1.0f;
    float left = 0;
    for (const MzMergerFighter* f : MzMergerFighter::All())
        if (f->side == side && f->IsAlive()) left += f->Health();
    return left / start;
}

void MzMergerFightReferee::StartWatching() {
    _pending = false;
    _running = true;
    _elapsed = 0;
    _startingHealth[0] = _startingHealth[1] = 0;
    for (MzMergerFighter* f : MzMergerFighter::All()) {
        f->blowScale = blowScale;
        if (f->IsAlive()) _startingHealth[Index(f->side)] += f->StartingHealth();
    }
    onFightStart.Invoke();
}

void MzMergerFightReferee::OnUpdate() {
    if (_pending) {
        StartWatching();
        return;
    }
    if (!_running) return;
    int living[2] = {0, 0};
    for (const MzMergerFighter* f : MzMergerFighter::All())
        if (f->IsAlive()) ++living[Index(f->side)];
    if (living[0] == 0 && living[1] == 0) return End(FightOutcome::Draw);
    if (living[1] == 0) return End(FightOutcome::Complete);
    if (living[0] == 0) return End(FightOutcome::Failed);
    _elapsed += engine::Time::DeltaTime();
    if (_elapsed < fightDuration) return;
    const float player = HealthShare(FightSide::Player);
    const float enemy = HealthShare(FightSide::Enemy);
    End(player > enemy   ? FightOutcome::Complete
        : player < enemy ? FightOutcome::Failed
                         : FightOutcome::Draw);
}

void MzMergerFightReferee::End(FightOutcome outcome) {
    // The flags and outcome are set before any outside call, so hooks already see the fight as
    // ended.
    _running = false;
    _ended = true;
    _outcome = outcome;
    // Walks a copy, because EndFight runs hooks, and a fighter disabled by one leaves the shared
    // list. In a draw nobody has won.
    for (MzMergerFighter* f : std::vector<MzMergerFighter*>(MzMergerFighter::All())) {
        const bool won = (outcome == FightOutcome::Complete && f->side == FightSide::Player) ||
                         (outcome == FightOutcome::Failed && f->side == FightSide::Enemy);
        f->EndFight(won);
    }
    MzLevelManager* manager = levelManager ? levelManager.Get() : MzLevelManager::Instance();
    if (!manager) {
        engine::Log::Error("MzMergerFightReferee \"{}\" found no MzLevelManager to end the level",
                           GetGameObject().Name);
    } else {
        switch (outcome) {
            case FightOutcome::Complete:
                manager->LevelComplete();
                break;
            case FightOutcome::Failed:
                manager->LevelFailed();
                break;
            case FightOutcome::Draw:
                manager->LevelDraw();
                break;
        }
    }
    onFightEnd.Invoke(outcome);
}
