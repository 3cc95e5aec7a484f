/*
 * Guards each body operation with one lookup. Body resolves the reference and, when it is empty,
 * logs the operation together with the object's name; the caller then skips its work. A missing
 * body therefore shows only in the log, and GetVelocity falls back to zero.
 */
#include "toolkit/physics/rigidbody_base.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "toolkit/physics/projectile_extensions.h"

engine::Rigidbody* MzRigidbodyBase::Body(const char* operation) {
    engine::Rigidbody* body = rb.Get();
    if (!body)
        engine::Log::Error("{0} on {1}: no rigidbody is set", operation, GetGameObject().Name);
    return body;
}

void MzRigidbodyBase::AddForce(const glm::vec3& force, engine::ForceMode mode) {
    if (engine::Rigidbody* body = Body("AddForce")) body->AddForce(force, mode);
}

void MzRigidbodyBase::ResetVelocity() {
    if (engine::Rigidbody* body = Body("ResetVelocity")) body->SetVelocity(glm::vec3(0.0f));
}

void MzRigidbodyBase::SetVelocity(const glm::vec3& velocity) {
    if (engine::Rigidbody* body = Body("SetVelocity")) body->SetVelocity(velocity);
}

void MzRigidbodyBase::SetKinematic(bool state) {
    if (engine::Rigidbody* body = Body("SetKinematic")) body->isKinematic = state;
}

glm::vec3 MzRigidbodyBase::GetVelocity() {
    engine::Rigidbody* body = Body("GetVelocity");
    // Zero also stands for a missing body, so the value alone does not tell that case from a body
    // at rest.
    return body ? body->Velocity() : glm::vec3(0.0f);
}

void MzRigidbodyBase::LaunchProjectile(engine::Transform* targetTransform, float reachTime) {
    engine::Rigidbody* body = Body("LaunchProjectile");
    if (!body) return;
    // The target is checked here because the call below dereferences it. The body is checked
    // first, so when both are missing only the body's error is logged.
    if (!targetTransform) {
        engine::Log::Error("LaunchProjectile on {0}: no target", GetGameObject().Name);
        return;
    }
    MzProjectileExtensions::LaunchProjectile(*body, *targetTransform, reachTime);
}
