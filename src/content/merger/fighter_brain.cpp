#include "content/merger/fighter_brain.h"

#include <algorithm>
#include <limits>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/random/random.h"
#include "toolkit/health/health.h"
#include "toolkit/health/hittable_point.h"
#include "toolkit/navigation/navmesh_agent_base.h"

namespace content {

std::vector<FighterBrain*> FighterBrain::_all;

void FighterBrain::OnEnable() {
    _all.push_back(this);
    // Not everyone is ready at the same moment.
    _cooldown = engine::Random::Range(0.0f, 0.3f);
}

void FighterBrain::OnDisable() {
    std::erase(_all, this);
}

bool FighterBrain::Standing() const {
    return !_fallen && (!health || health->CurrentHealth > 0);
}

int FighterBrain::Standing(Side side) {
    int n = 0;
    for (const FighterBrain* f : _all)
        if (f->side == side && f->Standing()) ++n;
    return n;
}

FighterBrain* FighterBrain::Nearest() const {
    const glm::vec3 at = GetTransform().Position();
    FighterBrain* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (FighterBrain* f : _all) {
        if (f->side == side || !f->Standing()) continue;
        const glm::vec3 d = f->GetTransform().Position() - at;
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = f;
        }
    }
    return best;
}

void FighterBrain::Play(const char* state) {
    if (!animator || animator->IsInState(state) || animator->NextStateName() == state) return;
    animator->CrossFade(state, 0.15f);
}

void FighterBrain::Fallen() {
    _fallen = true;
    _strikeTime = -1;
    if (navigation) {
        navigation->ResetPath();
        navigation->DisableAgent();
    }
}

void FighterBrain::Land() {
    FighterBrain* target = _target.Get();
    if (!target || !target->Standing() || !target->health) return;
    const glm::vec3 d = target->GetTransform().Position() - GetTransform().Position();
    // A rival that stepped away meanwhile is missed.
    if (glm::length(glm::vec2(d.x, d.z)) > stats.reach * 1.5f + 0.3f) return;
    target->health->RemoveHealth(stats.damage);
    dealt += stats.damage;
}

void FighterBrain::OnUpdate() {
    if (_fallen) return;
    const float dt = engine::Time::DeltaTime();
    _cooldown -= dt;

    // A blow under way runs to its end; the damage lands at its impact, also when its striker is
    // knocked down in the same moment: who moves first in a frame decides no trade of blows.
    if (_strikeTime >= 0) {
        _strikeTime += dt;
        if (!_landed && _strikeTime >= strike.impact) {
            _landed = true;
            Land();
        }
    }
    if (!Standing()) {
        Fallen();
        return;
    }
    if (_strikeTime >= 0) {
        if (_strikeTime < strike.length) return;
        _strikeTime = -1;
    }

    _rethink -= dt;
    if (!_target || !_target->Standing() || _rethink <= 0) {
        _target = Nearest();
        _rethink = kRethink;
    }
    FighterBrain* target = _target.Get();
    if (!target) {
        // Nobody left to fight: the side that stands cheers.
        if (navigation) navigation->StopAgent();
        _walking = false;
        if (!_cheering) {
            _cheering = true;
            Play("Cheer");
        }
        return;
    }

    const glm::vec3 at = GetTransform().Position();
    const glm::vec3 there = target->GetTransform().Position();
    const glm::vec3 d = there - at;
    const float distance = glm::length(glm::vec2(d.x, d.z));
    if (distance > stats.reach) {
        // A new destination only when the rival has moved on: a new path is no free lunch.
        const glm::vec3 moved = there - _destination;
        if (navigation && (!_walking || moved.x * moved.x + moved.z * moved.z > 0.09f)) {
            navigation->SetDestination(there, true);
            _destination = there;
            _walking = true;
        }
        Play("Walk");
        return;
    }
    _walking = false;
    if (navigation) navigation->StopAgent();
    if (distance > 0.01f) GetTransform().LookAt({there.x, at.y, there.z});
    if (_cooldown > 0) {
        Play("Idle");
        return;
    }
    _strikeTime = 0;
    _landed = false;
    _cooldown = strike.length + recovery * engine::Random::Range(0.6f, 1.4f);
    if (animator) animator->Play("Attack");
}

}  // namespace content
