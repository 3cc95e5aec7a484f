#include "modes/merger/fight/merger_fighter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "modes/merger/fight/fight_projectile.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/tile.h"
#include "modes/merger/tiles_base.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "toolkit/health/health.h"
#include "toolkit/health/hittable_point.h"
#include "toolkit/navigation/navmesh_agent_base.h"
#include "toolkit/spawn/spawned_object.h"

namespace {

// Height is ignored, so fighters on uneven ground are ranged by their horizontal distance.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Counts the changes that make the nearest-enemy index stale within a frame: a fighter who joins,
// takes its side at start, leaves, or walks by itself (with legs, fighters move only in the
// crowd's move after the updates).
std::uint64_t rosterEpoch = 0;

// Below this many fighters a scan of all is quicker than the index.
constexpr std::size_t kIndexFrom = 32;
constexpr float kCell = 2.0f;  // metres

// The fighters of each side by grid cell over the ground, made at the first search of a frame and
// kept while the roster epoch stays. A search walks rings of cells outwards from the searcher and
// stops once no unvisited cell can hold anyone nearer; among equal distances the one listed first
// wins, as in a scan of all.
struct EnemyIndex {
    std::uint64_t frame = ~0ull, epoch = ~0ull;
    glm::vec2 origin{0};
    int nx = 0, nz = 0;
    struct Side {
        std::vector<int> start;    // per cell, into `members`; one past the end last
        std::vector<int> members;  // indices into the fighter list
    } sides[2];
};

EnemyIndex& Index() {
    static EnemyIndex index;
    return index;
}

// Where each fighter stands and its side, in the order of the fighter list, for the scan of a
// small roster: made at the first search of a frame and kept while the roster epoch stays, like
// the index, so a scan reads one short array instead of every fighter's object.
struct RosterView {
    std::uint64_t frame = ~0ull, epoch = ~0ull;
    std::vector<glm::vec2> at;
    std::vector<FightSide> sides;
};

RosterView& View() {
    static RosterView view;
    return view;
}

int SideSlot(FightSide side) {
    return side == FightSide::Enemy ? 1 : 0;
}

}  // namespace

MzFightRhythm MzMergerFighter::RhythmOf(Sports sport) {
    switch (sport) {
        case Sports::Football:
            return {1.2f, 4.0f, 0.38f, true};
        case Sports::Punching:
            return {0.8f, 1.1f, 0.36f, false};
        case Sports::BasketBall:
            return {1.0f, 3.2f, 0.5f, true};
    }
    // A value outside the enumeration gets the same rhythm as Football.
    return {1.2f, 4.0f, 0.38f, true};
}

// Level 1 and anything below it get the base value. With base 100 and factor 2, level 3 gives 100
// * 2 * 2 = 400.
float MzMergerFighter::MaxHealthAt(std::int32_t atLevel) const {
    return baseHealth * std::pow(levelFactor, static_cast<float>(std::max(atLevel, 1) - 1));
}

float MzMergerFighter::DamagePerHit() const {
    return baseDamagePerSecond * attackInterval *
           std::pow(levelFactor, static_cast<float>(std::max(level, 1) - 1)) * blowScale;
}

// A fighter without a health component reads as 0 health, so it never counts as alive and is never
// targeted.
bool MzMergerFighter::IsAlive() const {
    return _state != State::Down && Health() > 0;
}

float MzMergerFighter::Health() const {
    const MzHealth* h = health.Get();
    return h ? std::max(h->CurrentHealth, 0.0f) : 0.0f;
}

glm::vec3 MzMergerFighter::AimPoint() const {
    if (MzHittablePoint* h = hittable.Get()) return h->GetHittablePoint();
    return GetTransform().Position() + glm::vec3(0, 1, 0);
}

// References already set are kept; the object is searched only for those still empty.
void MzMergerFighter::OnCreate() {
    if (!health) health = GetGameObject().GetComponent<MzHealth>();
    if (!hittable) hittable = GetGameObject().GetComponent<MzHittablePoint>();
    if (!animator) animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    if (!agent) agent = GetGameObject().GetComponent<MzNavmeshAgentBase>();
}

// Gives the agent only while it can really steer, enabled and on the navmesh. On null, WalkToward
// moves the transform itself.
MzNavmeshAgentBase* MzMergerFighter::Legs() const {
    MzNavmeshAgentBase* legs = agent.Get();
    if (!legs) return nullptr;
    const engine::NavMeshAgent* a = legs->agent.Get();
    return a && a->IsActiveAndEnabled() && a->IsOnNavMesh() ? legs : nullptr;
}

void MzMergerFighter::OnEnable() {
    _all.push_back(this);
    ++rosterEpoch;
}

void MzMergerFighter::OnDisable() {
    std::erase(_all, this);
    ++rosterEpoch;
    if (MzHealth* h = health.Get()) h->onZeroHealth.Remove(this, "fall");
}

void MzMergerFighter::TakeUnitIdentity() {
    const auto* stamp = GetGameObject().GetComponent<MzSpawnedObject>();
    engine::GameObject* unit = stamp ? stamp->SpawnedBy.Get() : nullptr;
    if (!unit) return;
    if (const auto* mergeable = unit->GetComponent<MzMergeableObject>()) {
        level = mergeable->GetId().id;
        sport = mergeable->GetId().sportsType;
    }
    const MzTilesBase* base = nullptr;
    if (const auto* mergeable = unit->GetComponent<MzMergeableObject>())
        if (const MzTile* tile = mergeable->CurrentSearchableTile()) base = tile->TilesBase();
    if (!base) base = unit->GetComponentInParent<MzTilesBase>(true);
    if (base)
        side = base->GetId().baseType == BaseType::Enemy ? FightSide::Enemy : FightSide::Player;
}

void MzMergerFighter::OnStart() {
    TakeUnitIdentity();
    if (useSportRhythm) {
        const MzFightRhythm r = RhythmOf(sport);
        attackInterval = r.attackInterval;
        attackRange = r.attackRange;
        impactTime = r.impactTime;
        ranged = r.ranged;
    }
    if (MzHealth* h = health.Get()) {
        h->maxHealth = h->initialHealth = StartingHealth();
        h->SetHealth(h->maxHealth);
        h->onZeroHealth.Add(this, "fall", [this] { Fall(); });
    }
    if (MzNavmeshAgentBase* legs = agent.Get()) {
        if (engine::NavMeshAgent* a = legs->agent.Get()) {
            a->speed = walkSpeed;
            a->angularSpeed = turnSpeed;
        }
        legs->UpdatePosition(true);
        legs->UpdateRotation(true);
    }
    // Not all blows of a crowd land in the same frame.
    _cooldown = impactTime * 0.5f;
    SetState(State::Idle);
    // Its side is known now.
    ++rosterEpoch;
}

MzMergerFighter* MzMergerFighter::NearestEnemy() const {
    const glm::vec3 here = GetTransform().Position();
    MzMergerFighter* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    if (_all.size() < kIndexFrom) {
        RosterView& view = View();
        if (view.frame != engine::Time::FrameCount() || view.epoch != rosterEpoch) {
            view.frame = engine::Time::FrameCount();
            view.epoch = rosterEpoch;
            view.at.clear();
            view.sides.clear();
            for (const MzMergerFighter* f : _all) {
                const glm::vec3 p = f->GetTransform().Position();
                view.at.emplace_back(p.x, p.z);
                view.sides.push_back(f->side);
            }
        }
        for (std::size_t i = 0; i < _all.size(); ++i) {
            MzMergerFighter* f = _all[i];
            if (f == this || view.sides[i] == side) continue;
            const float d = glm::length(glm::vec2(here.x - view.at[i].x, here.z - view.at[i].y));
            // Only a nearer one is asked whether it still stands (it may have fallen this frame).
            if (d < bestDistance && f->IsAlive()) {
                bestDistance = d;
                best = f;
            }
        }
        return best;
    }

    EnemyIndex& index = Index();
    if (index.frame != engine::Time::FrameCount() || index.epoch != rosterEpoch) {
        index.frame = engine::Time::FrameCount();
        index.epoch = rosterEpoch;
        glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-lo);
        for (const MzMergerFighter* f : _all) {
            const glm::vec3 p = f->GetTransform().Position();
            lo = glm::min(lo, glm::vec2(p.x, p.z));
            hi = glm::max(hi, glm::vec2(p.x, p.z));
        }
        index.origin = lo;
        index.nx = std::min(256, static_cast<int>((hi.x - lo.x) / kCell) + 1);
        index.nz = std::min(256, static_cast<int>((hi.y - lo.y) / kCell) + 1);
        const std::size_t cells =
            static_cast<std::size_t>(index.nx) * static_cast<std::size_t>(index.nz);
        auto cellOf = [&](const MzMergerFighter* f) {
            const glm::vec3 p = f->GetTransform().Position();
            const int cx = std::clamp(static_cast<int>((p.x - lo.x) / kCell), 0, index.nx - 1);
            const int cz = std::clamp(static_cast<int>((p.z - lo.y) / kCell), 0, index.nz - 1);
            return static_cast<std::size_t>(cz) * static_cast<std::size_t>(index.nx) +
                   static_cast<std::size_t>(cx);
        };
        for (auto& sideIndex : index.sides) {
            sideIndex.start.assign(cells + 1, 0);
            sideIndex.members.assign(_all.size(), 0);
        }
        for (const MzMergerFighter* f : _all) ++index.sides[SideSlot(f->side)].start[cellOf(f) + 1];
        for (auto& sideIndex : index.sides)
            for (std::size_t c = 0; c < cells; ++c) sideIndex.start[c + 1] += sideIndex.start[c];
        std::vector<int> fill[2] = {index.sides[0].start, index.sides[1].start};
        for (std::size_t i = 0; i < _all.size(); ++i) {
            const int slot = SideSlot(_all[i]->side);
            index.sides[slot].members[static_cast<std::size_t>(fill[slot][cellOf(_all[i])]++)] =
                static_cast<int>(i);
        }
    }

    // Enemies are the fighters of any other side; with two sides, the other slot.
    const EnemyIndex::Side& enemies = index.sides[1 - SideSlot(side)];
    const int cx = static_cast<int>(std::floor((here.x - index.origin.x) / kCell));
    const int cz = static_cast<int>(std::floor((here.z - index.origin.y) / kCell));
    int bestAt = std::numeric_limits<int>::max();
    const int rings = std::max({index.nx, index.nz, std::abs(cx) + 1, std::abs(cz) + 1,
                                std::abs(cx - index.nx) + 1, std::abs(cz - index.nz) + 1});
    auto visit = [&](int x, int z) {
        if (x < 0 || z < 0 || x >= index.nx || z >= index.nz) return;
        const std::size_t c = static_cast<std::size_t>(z) * static_cast<std::size_t>(index.nx) +
                              static_cast<std::size_t>(x);
        for (int k = enemies.start[c]; k < enemies.start[c + 1]; ++k) {
            const int i = enemies.members[static_cast<std::size_t>(k)];
            MzMergerFighter* f = _all[static_cast<std::size_t>(i)];
            if (f == this || f->side == side || !f->IsAlive()) continue;
            const float d = FlatDistance(here, f->GetTransform().Position());
            if (d < bestDistance || (d == bestDistance && i < bestAt)) {
                bestDistance = d;
                bestAt = i;
                best = f;
            }
        }
    };
    for (int r = 0; r <= rings; ++r) {
        // Anyone in ring r or beyond is at least (r - 1) cells away.
        if (best && bestDistance < static_cast<float>(r - 1) * kCell) break;
        if (r == 0) {
            visit(cx, cz);
            continue;
        }
        for (int x = cx - r; x <= cx + r; ++x) {
            visit(x, cz - r);
            visit(x, cz + r);
        }
        for (int z = cz - r + 1; z <= cz + r - 1; ++z) {
            visit(cx - r, z);
            visit(cx + r, z);
        }
    }
    return best;
}

void MzMergerFighter::OnUpdate() {
    // This test precedes the others so that a fallen fighter can still settle its last blow.
    if (_state == State::Down) {
        FinishLastBlow();
        return;
    }
    if (_state == State::Waiting || _fightOver) return;
    const float dt = engine::Time::DeltaTime();
    // The cooldown also runs during an attack, so attackInterval is measured from one start to the
    // next, not from the impact.
    _cooldown -= dt;

    // An attack under way finishes before anything else.
    if (_attackClock >= 0) {
        AdvanceAttack(dt);
        if (MzMergerFighter* t = _target.Get()) Face(t->GetTransform().Position(), dt);
        return;
    }

    // The nearest living enemy, chosen again every frame: the crowd moves.
    MzMergerFighter* target = NearestEnemy();
    // Set before StopWalking, which reads it to choose between Fighting and Idle.
    _target = target;
    if (!target) {
        StopWalking();
        return;
    }
    const glm::vec3 at = target->GetTransform().Position();
    const float distance = FlatDistance(GetTransform().Position(), at);
    if (distance > attackRange) {
        WalkToward(*target, dt);
        return;
    }
    StopWalking();
    Face(at, dt);
    if (_cooldown <= 0) StartAttack();
}

// The blow falls in the step that crosses impactTime: with 0.38, going from 0.37 to 0.39 triggers
// it. The clock then returns to -1, meaning no attack, so each attack has one impact.
void MzMergerFighter::AdvanceAttack(float dt) {
    const float before = _attackClock;
    _attackClock += dt;
    if (before < impactTime && _attackClock >= impactTime) Impact();
    if (_attackClock >= std::max(impactTime, 0.0f)) _attackClock = -1;
}

// A striker that had already updated before falling gets here a frame later, when the frame
// numbers differ, so its attack is dropped instead of being advanced again.
void MzMergerFighter::FinishLastBlow() {
    // A blow whose moment comes in the frame its striker falls still lands: otherwise whoever the
    // frame updates first would win every even exchange.
    if (_attackClock >= 0 && _fellOnFrame == engine::Time::FrameCount() && !_fightOver)
        AdvanceAttack(engine::Time::DeltaTime());
    _attackClock = -1;
    _target = nullptr;
}

void MzMergerFighter::WalkToward(const MzMergerFighter& target, float dt) {
    engine::Transform& self = GetTransform();
    const glm::vec3 here = self.Position();
    const glm::vec3 there = target.GetTransform().Position();
    if (MzNavmeshAgentBase* legs = Legs()) {
        // A new path only when the target has moved on, or now and then: paths cost.
        _sentAgo += dt;
        if (_sentAgo > 0.5f || glm::distance(_sentTo, there) > 0.5f || _state != State::Walking) {
            legs->SetDestination(there, true);
            _sentTo = there;
            _sentAgo = 0;
        }
        SetState(State::Walking);
        return;
    }
    glm::vec2 heading(there.x - here.x, there.z - here.z);
    const float distance = glm::length(heading);
    if (distance < 1e-5f) return;
    heading /= distance;
    // Step around the fighters in the way, friends and foes alike.
    glm::vec2 away(0);
    for (const MzMergerFighter* f : _all) {
        if (f == this || f == &target || !f->IsAlive()) continue;
        const glm::vec3 p = f->GetTransform().Position();
        const glm::vec2 off(here.x - p.x, here.z - p.z);
        const float d = glm::length(off);
        if (d < personalSpace && d > 1e-5f) away += off / d * (personalSpace - d) / personalSpace;
    }
    glm::vec2 dir = heading + away * 1.5f;
    if (glm::length(dir) < 1e-5f) dir = heading;
    dir = glm::normalize(dir);
    const float step = std::min(walkSpeed * dt, distance - attackRange * 0.9f);
    if (step > 0) {
        self.SetPosition(here + glm::vec3(dir.x, 0, dir.y) * step);
        ++rosterEpoch;
    }
    Face(here + glm::vec3(heading.x, 0, heading.y), dt);
    SetState(State::Walking);
}

void MzMergerFighter::StopWalking() {
    // The agent is stopped before the state changes, because Walking is the only sign that it may
    // be moving.
    if (_state == State::Walking)
        if (MzNavmeshAgentBase* legs = Legs()) legs->StopAgent();
    SetState(_target ? State::Fighting : State::Idle);
}

void MzMergerFighter::Face(const glm::vec3& point, float dt) {
    engine::Transform& self = GetTransform();
    const glm::vec3 here = self.Position();
    const glm::vec3 flat(point.x - here.x, 0, point.z - here.z);
    if (glm::length(flat) < 1e-4f) return;
    const glm::quat want = engine::LookRotation(flat);
    const glm::quat have = self.Rotation();
    const float angle = glm::degrees(glm::angle(glm::inverse(have) * want));
    const float turn = turnSpeed * dt;
    // Turns at most turnSpeed degrees per second: at 360 and a 0.02 s frame that is 7.2 degrees,
    // so a 90 degree gap is closed by 0.08 of the way.
    self.SetRotation(angle <= turn || angle < 1e-3f ? want : glm::slerp(have, want, turn / angle));
}

void MzMergerFighter::StartAttack() {
    _cooldown = attackInterval;
    _attackClock = 0;
    PlayState("Attack");
    onAttack.Invoke();
    // AdvanceAttack can never see the clock cross an impact time of zero or less, so the blow is
    // struck at once.
    if (impactTime <= 0) {
        Impact();
        _attackClock = -1;
    }
}

void MzMergerFighter::Impact() {
    MzMergerFighter* target = _target.Get();
    // A target that fell or vanished during the swing wastes the blow; no other is picked, and
    // onImpact stays silent.
    if (!target || !target->IsAlive() || _fightOver) return;
    onImpact.Invoke();
    const float damage = DamagePerHit();
    if (!ranged) {
        // A punch lands only on who is still within reach.
        if (FlatDistance(GetTransform().Position(), target->GetTransform().Position()) <=
            attackRange * 1.5f)
            target->TakeHit(damage);
        return;
    }
    const glm::vec3 from =
        launchPoint ? launchPoint->Position() : GetTransform().Position() + glm::vec3(0, 1, 0);
    engine::GameObject& ball = engine::Instantiate(projectileTemplate, from);
    if (ball.Name.empty()) ball.Name = "Fight Ball";
    auto* flight = ball.GetComponent<MzFightProjectile>();
    // A template without the projectile component gets one, so any object can serve as the ball.
    // It is already placed at its start, which Launch reads.
    if (!flight) flight = &ball.AddComponent<MzFightProjectile>();
    flight->Launch(*target, damage, projectileSpeed);
}

void MzMergerFighter::TakeHit(float damage) {
    // Written as a negated comparison so that NaN damage is refused along with zero and negative
    // values.
    if (!IsAlive() || _fightOver || !(damage > 0)) return;
    MzHealth* h = health.Get();
    if (!h) return;
    // Listeners run before the health is taken, so they still see its value from before the hit.
    onHit.Invoke(damage);
    h->RemoveHealth(damage);
}

void MzMergerFighter::Fall() {
    if (_state == State::Down) return;
    // The attack under way is settled by the fallen's last update (FinishLastBlow).
    _fellOnFrame = engine::Time::FrameCount();
    // The fallen lie where they fell, and the crowd no longer steps around them.
    if (MzNavmeshAgentBase* legs = agent.Get(); legs && legs->agent) {
        legs->ResetPath();
        legs->DisableAgent();
    }
    SetState(State::Down);
}

void MzMergerFighter::EndFight(bool won) {
    if (_fightOver) return;
    // This flag stops updates, impacts and incoming hits alike, so a ball still in flight does no
    // damage after the fight.
    _fightOver = true;
    _attackClock = -1;
    if (_state == State::Down) return;
    if (MzNavmeshAgentBase* legs = Legs()) legs->ResetPath();
    SetState(won ? State::Cheering : State::Idle);
}

void MzMergerFighter::SetState(State state) {
    // Callers may ask for the same state every frame; the animation and hook run only on a real
    // change.
    if (_state == state) return;
    _state = state;
    switch (state) {
        case State::Walking:
            PlayState("Walk");
            onWalk.Invoke();
            break;
        // Both states share the idle pose, since StartAttack plays the attack animation itself.
        case State::Fighting:
        case State::Idle:
            PlayState("Idle");
            onIdle.Invoke();
            break;
        case State::Down:
            PlayState("Fall");
            onFall.Invoke();
            break;
        case State::Cheering:
            PlayState("Cheer");
            onCheer.Invoke();
            break;
        case State::Waiting:
            break;
    }
}

void MzMergerFighter::PlayState(const char* stateName) {
    engine::Animator* a = animator.Get();
    // A missing animator or state is skipped silently, so a model without a given animation still
    // fights.
    if (a && a->HasState(stateName)) a->CrossFade(stateName, 0.15f);
}
