/*
 * Forwards each operation to the referenced collider and does nothing, without a log line, when no
 * collider is set.
 */
#include "toolkit/physics/collider_handler_base.h"

// A pure virtual destructor still needs a body, because the destructors of subclasses call it.
MzColliderHandlerBase::~MzColliderHandlerBase() = default;

void MzColliderHandlerBase::EnableCollider() {
    if (collider) collider->SetEnabled(true);
}

void MzColliderHandlerBase::DisableCollier() {
    if (collider) collider->SetEnabled(false);
}

void MzColliderHandlerBase::SetTrigger(bool isTrigger) {
    if (collider) collider->isTrigger = isTrigger;
}
