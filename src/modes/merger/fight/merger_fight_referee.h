#pragma once
// Decides a merge level by its fight. When the fight starts (MzMergerSpecificEvents Fight) every
// unit has spawned its fighter; from the next frame on the referee watches them: all enemy
// fighters down completes the level, all of the player's fighters down fails it, both sides down
// in one frame is a draw. If neither side has fallen after fightDuration seconds of game time, the
// side with the larger share of its starting health left wins and an exact tie is a draw. A side
// with no fighters at the start has lost already. The outcome goes through the level manager's
// complete, failed or draw operation; the fighters stop and the living winners cheer.
//
// The fight's pace: as it starts, every fighter's blows are scaled by blowScale (2 halves every
// exchange; who beats whom by level stays as it was), so a level with bigger, closer armies can
// keep its fight as short as the first levels' ones.
//
// Scene wiring: one per merge level scene, next to the level manager (found as the instance when
// levelManager is unset). Hooks: onFightStart, onFightEnd(outcome).

#include "framework/event_listener_interface.h"
#include "framework/events/merger_specific_events.h"
#include "modes/merger/fight/fight_side.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"

class MzLevelManager;

class MzMergerFightReferee
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<MzGameSpecificEvents::MzMergerSpecificEvents> {
  public:
    float fightDuration = 60.0f;
    float blowScale = 1.0f;
    engine::Ref<MzLevelManager> levelManager;

    engine::DelegateList<> onFightStart;
    engine::DelegateList<FightOutcome> onFightEnd;

    void OnMzEvent(MzGameSpecificEvents::MzMergerSpecificEvents e) override;
    // Starts watching from the next frame (the Fight event does it).
    void BeginFight();

    bool Running() const { return _running; }
    bool Ended() const { return _ended; }
    FightOutcome Outcome() const { return _outcome; }
    float Elapsed() const { return _elapsed; }
    // Share of the side's starting health left (1 before the fight).
    float HealthShare(FightSide side) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void StartWatching();
    void End(FightOutcome outcome);

    bool _pending = false;
    bool _running = false;
    bool _ended = false;
    FightOutcome _outcome = FightOutcome::Draw;
    float _elapsed = 0;
    float _startingHealth[2] = {0, 0};
};
