#pragma once
// Ballistic throws of a physics body at a target point under the world's gravity.
//
// Upwards (target higher than the body) the body gets the velocity that carries it through the
// target after the reach time. Downwards or level, it is pushed over one physics step so that
// it falls onto the target, ignoring the reach time.

#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

class MzProjectileExtensions {
  public:
    MzProjectileExtensions() = delete;

    static void LaunchProjectile(engine::Rigidbody& rb, const engine::Transform& target,
                                 float reachTime);
    static void LaunchFromBottom(engine::Rigidbody& rb, const engine::Transform& target,
                                 float reachTime);
    static void LaunchFromTop(engine::Rigidbody& rb, const engine::Transform& target);
};
