#pragma once
// A body component with an event channel of its own type: publishing MzRigidBodyEvent<T> reaches
// every enabled MzRigidbody<T> in the scene and no body of another type. T is normally the
// subclass itself (class TicTacToeBall : public MzRigidbody<TicTacToeBall>).
//
// Subclasses that listen to more events add their subscriptions after the base's:
//   void OnEnable() override { MzRigidbody::OnEnable(); MzEventStartListening<MyEvent>(this); }

#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/event_listener_interface.h"
#include "framework/events/rigid_body_event.h"
#include "framework/register_event.h"
#include "platform/core/unknown_value.h"
#include "toolkit/physics/rigidbody_base.h"

template <class T>
class MzRigidbody : public MzRigidbodyBase,
                    public Mazlo::Tools::Events::IMzEventListener<MzRigidBodyEvent<T>> {
  public:
    // Runs the event through the virtual operations, so overrides change the event's effect too.
    void OnMzEvent(MzRigidBodyEvent<T> mzEventData) override {
        switch (mzEventData.Event) {
            case MzRigidBodyEvents::AddForce:
                AddForce(mzEventData.Force, mzEventData.ForceMode);
                return;
            case MzRigidBodyEvents::ResetVelocity:
                ResetVelocity();
                return;
            case MzRigidBodyEvents::LaunchProjectile:
                LaunchProjectile(mzEventData.TargetTransform.Get(), mzEventData.ReachTime);
                return;
            case MzRigidBodyEvents::SetKinematic:
                SetKinematic(mzEventData.IsKinematic);
                return;
        }
        engine::ThrowUnknownValue("Event", mzEventData.Event);
    }

  protected:
    void OnEnable() override {
        Mazlo::Tools::Events::MzEventStartListening<MzRigidBodyEvent<T>>(this);
    }
    void OnDisable() override {
        Mazlo::Tools::Events::MzEventStopListening<MzRigidBodyEvent<T>>(this);
    }
};
