/*
 * Launch measures the throw once and fixes its duration; OnUpdate then moves the ball by that
 * clock, re-reading the aim point each frame, until it arrives or the target is gone.
 */
#include "modes/merger/fight/fight_projectile.h"

#include <algorithm>

#include "modes/merger/fight/merger_fighter.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

void MzFightProjectile::Launch(MzMergerFighter& at, float hitDamage, float speed) {
    target = at;
    damage = hitDamage;
    _from = GetTransform().Position();
    _distance = glm::distance(_from, at.AimPoint());
    // The floor on speed prevents division by zero. A 4 m throw at speed 10 takes 0.4 s.
    flightTime = std::clamp(_distance / std::max(speed, 0.1f), 0.15f, 1.5f);
    _clock = 0;
    _flying = true;
}

void MzFightProjectile::OnUpdate() {
    if (!_flying) return;
    MzMergerFighter* t = target.Get();
    if (!t) {
        _flying = false;
        engine::Destroy(GetGameObject());
        return;
    }
    _clock += engine::Time::DeltaTime();
    const float k = std::min(_clock / flightTime, 1.0f);
    const glm::vec3 to = t->AimPoint();
    // The factor 4k(1 - k) is 0 at both ends and 1 halfway, so a 10 m throw with arc 0.2 peaks at
    // 2 m.
    const float lift = arc * _distance * 4 * k * (1 - k);
    GetTransform().SetPosition(_from + (to - _from) * k + glm::vec3(0, lift, 0));
    if (k < 1) return;
    _flying = false;
    if (t->IsAlive()) t->TakeHit(damage);
    engine::Destroy(GetGameObject());
}
