#pragma once
// A merge unit's fighter: the copy a unit spawns when the fight begins. It walks to the nearest
// living enemy fighter, attacks it in range at its sport's rhythm (a footballer kicks a ball at
// it, a boxer punches, a basketball player throws) and, at zero health, falls and leaves the
// fight; a blow or throw due in the frame its striker falls still goes off, so an even exchange
// fells both, whichever of them the frame updates first. Its level, sport and side come from the
// unit that spawned it (its MzSpawnedObject): the unit's MzMergeableObject gives level and sport,
// the base of the unit's tile the side; the fields below are used when there is no such unit (a
// fighter placed by hand).
//
// Strength by level: health and damage both grow by levelFactor per level,
//   health = baseHealth x levelFactor^(level - 1)
//   damage per hit = baseDamagePerSecond x attackInterval x levelFactor^(level - 1) x blowScale
// Two fighters of one level against one of the next fight by the square law: the pair's strength
// is 2^2 = 4 times one fighter's health x damage, the single fighter's levelFactor^2 times. Any
// factor above 2 lets one level n+1 fighter beat two of level n; 2.5 (6.25 against 4) wins with a
// margin that survives the pair arriving together and the first blows landing at once.
// blowScale is the pace of the whole fight (the referee sets it on every fighter as the fight
// starts): it shortens every exchange alike and leaves the strength of one level against another.
//
// Template wiring (the fighter's root object):
//   MzMergerFighter   this component; the fields below, defaults for a 1.8 m athlete
//   MzHealth          its health (set from the level when the fight starts)
//   MzHittablePoint   where blows and balls aim (a chest point)
//   MzHealthBar       on a world-space canvas over the head (faceCamera set)
//   engine::Animator  optional: states "Idle", "Walk", "Attack", "Fall", "Cheer" are played
//   MzNavmeshAgentController  with its engine::NavMeshAgent: walks around obstacles and the
//                     crowd on the arena's navigation mesh (its speed is walkSpeed); without one,
//                     or off the mesh, the fighter walks straight, stepping around other fighters
// Hooks for sounds, hit texts and effects: onWalk, onIdle, onAttack, onImpact, onHit(damage),
// onFall, onCheer.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "modes/merger/fight/fight_side.h"
#include "modes/merger/merger_constants.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace engine {
class Animator;
}
class MzHealth;
class MzHittablePoint;
class MzNavmeshAgentBase;

// How a sport fights: the time between attacks, the reach, when in the attack the blow lands,
// and whether it is thrown (a ball that flies) or struck.
struct MzFightRhythm {
    float attackInterval;
    float attackRange;
    float impactTime;
    bool ranged;
};

class MzMergerFighter : public engine::Component {
  public:
    enum class State : std::int32_t { Waiting, Walking, Fighting, Down, Cheering, Idle };

    // Used when no unit spawned the fighter.
    FightSide side = FightSide::Player;
    std::int32_t level = 1;
    Sports sport = Sports::Football;

    float levelFactor = 2.5f;
    float baseHealth = 100.0f;
    float baseDamagePerSecond = 20.0f;
    // Every blow's damage times this (the fight's pace).
    float blowScale = 1.0f;
    // Take the sport's rhythm when the fight starts; off, the four fields below stay as set.
    bool useSportRhythm = true;
    float attackInterval = 1.2f;
    float attackRange = 4.0f;
    float impactTime = 0.38f;
    bool ranged = true;

    float walkSpeed = 2.2f;
    // Degrees a second the fighter turns to face where it goes.
    float turnSpeed = 540.0f;
    // Room kept around each fighter while walking straight.
    float personalSpace = 0.7f;
    // The ball of a ranged attack (optional; without one the hit lands unseen after the flight).
    engine::Template projectileTemplate;
    float projectileSpeed = 9.0f;
    // Where the ball leaves from (a foot or a hand); 1 m up from the feet when unset.
    engine::Ref<engine::Transform> launchPoint;

    // Found on the own object when unset.
    engine::Ref<MzHealth> health;
    engine::Ref<MzHittablePoint> hittable;
    engine::Ref<engine::Animator> animator;
    engine::Ref<MzNavmeshAgentBase> agent;

    engine::DelegateList<> onWalk;
    engine::DelegateList<> onIdle;
    engine::DelegateList<> onAttack;
    // The blow lands or the ball leaves.
    engine::DelegateList<> onImpact;
    engine::DelegateList<float> onHit;
    engine::DelegateList<> onFall;
    engine::DelegateList<> onCheer;

    // The rhythm of a sport.
    static MzFightRhythm RhythmOf(Sports sport);
    // Health and damage at a level.
    float MaxHealthAt(std::int32_t atLevel) const;
    float DamagePerHit() const;

    // Every fighter enabled in the loaded scenes, fallen ones included.
    static const std::vector<MzMergerFighter*>& All() { return _all; }

    State CurrentState() const { return _state; }
    bool IsAlive() const;
    // Current health, never below zero.
    float Health() const;
    float StartingHealth() const { return MaxHealthAt(level); }
    MzMergerFighter* Target() const { return _target.Get(); }
    // Where attackers aim.
    glm::vec3 AimPoint() const;

    // Takes a blow; ignored once down or once the fight is over.
    void TakeHit(float damage);
    // The fight is over: everybody stops, the living winners cheer.
    void EndFight(bool won);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    void TakeUnitIdentity();
    MzMergerFighter* NearestEnemy() const;
    void WalkToward(const MzMergerFighter& target, float dt);
    void StopWalking();
    // The navigation agent, when there is one on the mesh.
    MzNavmeshAgentBase* Legs() const;
    void Face(const glm::vec3& point, float dt);
    void StartAttack();
    void AdvanceAttack(float dt);
    void FinishLastBlow();
    void Impact();
    void Fall();
    void SetState(State state);
    void PlayState(const char* stateName);

    static inline std::vector<MzMergerFighter*> _all;

    State _state = State::Waiting;
    engine::Ref<MzMergerFighter> _target;
    float _cooldown = 0;
    float _attackClock = -1;  // time into the attack under way, or < 0
    std::uint64_t _fellOnFrame = 0;
    // Where the agent was last sent, and how long ago.
    glm::vec3 _sentTo{0};
    float _sentAgo = 1e9f;
    bool _fightOver = false;
};
