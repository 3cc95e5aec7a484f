/*
 * Publishes physics commands through a payload templated on the body type, so each T has its own
 * static instance and its own event type. A static command method sets Event and the fields that
 * command needs, then passes the instance to the event manager. The remaining fields keep the
 * values of earlier calls, so a receiver must look at Event first and read just the fields that
 * belong to it.
 */
#pragma once
// Commands to the physics body of type T (one channel per T; the game uses the ball's): push,
// stop, freeze, or throw at a target so that it arrives after the reach time.

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "framework/event_manager.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics/force_mode.h"

namespace engine {
// Member names of the engine's force modes for trace lines (found by argument-dependent lookup).
constexpr auto MzEnumMembers(ForceMode) {
    return std::array<std::string_view, 4>{"Force", "Acceleration", "Impulse", "VelocityChange"};
}
}  // namespace engine

enum class MzRigidBodyEvents : std::int32_t {
    AddForce = 0,
    ResetVelocity = 1,
    LaunchProjectile = 2,
    SetKinematic = 3
};
constexpr auto MzEnumMembers(MzRigidBodyEvents) {
    return std::array<std::string_view, 4>{"AddForce", "ResetVelocity", "LaunchProjectile",
                                           "SetKinematic"};
}

template <class T>
struct MzRigidBodyEvent {
    MzRigidBodyEvents Event{};
    // Written by AddForce together with ForceMode; the other commands leave both alone.
    glm::vec3 Force{0.0f};
    engine::ForceMode ForceMode{};
    bool IsKinematic = false;
    // Written by LaunchProjectile together with ReachTime, and held until the next launch for the
    // same T replaces it.
    engine::Ref<engine::Transform> TargetTransform;
    float ReachTime = 0;

    static void AddForce(const glm::vec3& force, engine::ForceMode mode) {
        _e.Event = MzRigidBodyEvents::AddForce;
        _e.Force = force;
        _e.ForceMode = mode;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void ResetVelocity() {
        // Only Event changes here: after AddForce with (0, 5, 0) the payload sent by this call
        // still holds that force.
        _e.Event = MzRigidBodyEvents::ResetVelocity;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void SetKinematic(bool state) {
        _e.Event = MzRigidBodyEvents::SetKinematic;
        _e.IsKinematic = state;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void LaunchProjectile(engine::Transform* targetTransform, float reachTime) {
        _e.Event = MzRigidBodyEvents::LaunchProjectile;
        _e.TargetTransform = targetTransform;
        _e.ReachTime = reachTime;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["Force"] = Mazlo::Tools::Events::MzTraceValue(Force);
        fields["ForceMode"] = Mazlo::Tools::Events::MzTraceValue(ForceMode);
        fields["IsKinematic"] = Mazlo::Tools::Events::MzTraceValue(IsKinematic);
        fields["TargetTransform"] = Mazlo::Tools::Events::MzTraceValue(TargetTransform);
        fields["ReachTime"] = Mazlo::Tools::Events::MzTraceValue(ReachTime);
    }

  private:
    static MzRigidBodyEvent _e;
};

// Stays in the header because the compiler needs this definition to create the instance for
// whichever T is used.
template <class T>
inline MzRigidBodyEvent<T> MzRigidBodyEvent<T>::_e{};
