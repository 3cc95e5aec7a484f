#pragma once
// Switches one collider on and off, and between solid and trigger. Subclasses decide who may
// drive it (the event-driven handler, or code that calls the operations directly).

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"

class MzColliderHandlerBase : public engine::Component {
  public:
    ~MzColliderHandlerBase() override = 0;

    // The collider to drive (set in the scene).
    engine::Ref<engine::Collider> collider;

    virtual void EnableCollider();
    // Named as the game has always named it (the missing "d" is kept on purpose).
    virtual void DisableCollier();
    virtual void SetTrigger(bool isTrigger);
};
