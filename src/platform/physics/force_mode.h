#pragma once
// How a force or torque given to a body changes its motion.

namespace engine {

// Plain int underneath: event payloads declare it ahead without seeing this header.
enum class ForceMode {
    Force,           // mass-dependent, spread over one fixed step: dv = F / m * dt
    Acceleration,    // mass-independent, spread over one fixed step: dv = F * dt
    Impulse,         // mass-dependent, at once: dv = F / m
    VelocityChange,  // mass-independent, at once: dv = F
};

enum class CollisionDetectionMode {
    Discrete,    // positions tested once per step
    Continuous,  // fast motion swept against solid colliders so it cannot pass through them
};

}  // namespace engine
