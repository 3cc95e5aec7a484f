#include "toolkit/physics/projectile_extensions.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

void MzProjectileExtensions::LaunchProjectile(engine::Rigidbody& rb,
                                              const engine::Transform& target, float reachTime) {
    const glm::vec3 p = rb.GetTransform().Position();
    const glm::vec3 q = target.Position();
    if (p.y < q.y)
        LaunchFromBottom(rb, target, reachTime);
    else
        LaunchFromTop(rb, target);
}

void MzProjectileExtensions::LaunchFromBottom(engine::Rigidbody& rb,
                                              const engine::Transform& target, float reachTime) {
    // No finite velocity arrives in no time: the body is left as it is.
    if (!(reachTime > 0.0f) || !std::isfinite(reachTime)) {
        engine::Log::Error("LaunchFromBottom: reach time {0} of {1} is not positive", reachTime,
                           rb.GetGameObject().Name);
        return;
    }
    const glm::vec3 p = rb.GetTransform().Position();
    const glm::vec3 q = target.Position();
    const float g = engine::Physics::Gravity().y;
    const float t = reachTime;
    rb.SetVelocity({(q.x - p.x) / t, ((q.y - p.y) + (g * -0.5f * t * t)) / t, (q.z - p.z) / t});
}

void MzProjectileExtensions::LaunchFromTop(engine::Rigidbody& rb, const engine::Transform& target) {
    const glm::vec3 p = rb.GetTransform().Position();
    const glm::vec3 q = target.Position();
    const float g = engine::Physics::Gravity().y;
    const float t = std::sqrt((p.y - q.y) * -2.0f / g);
    // Level with the target (or with no downward gravity) there is no fall to ride: an infinite
    // push would wreck the body, so it is only released to fall where it is.
    const bool fallable = std::isfinite(t) && t > 0.0f;
    const glm::vec3 w =
        fallable ? glm::vec3((q.x - p.x) / t, 0.0f / t, (q.z - p.z) / t) : glm::vec3(0.0f);
    if (!fallable)
        engine::Log::Info("LaunchFromTop: {0} has no fall onto its target; released in place",
                          rb.GetGameObject().Name);
    const float m = rb.mass;
    const float d = rb.drag;
    const glm::vec3 v = rb.Velocity();
    rb.isKinematic = false;
    if (fallable) {
        const glm::vec3 force{m * w.x - d * v.x, m * w.y - d * v.y, m * w.z - d * v.z};
        rb.AddForce(force / engine::Time::FixedDeltaTime(), engine::ForceMode::Force);
    }
    rb.AddTorque(glm::vec3(5.0f), engine::ForceMode::Force);
}
