#pragma once
// Turns a tap (or a primary click) on a 3D object into a selection event. Sits on a camera object:
// a press casts a ray through the pointer into the world, and a hit on an accepted collider
// publishes MzClickToSelectEvent::OnSelection with the hit object; the next release publishes
// OnRelease with the same object. Other components switch it on and off, or change the accepted
// tag, by publishing the same event type. Presses over the UI are left to the UI.

#include <string>

#include "framework/event_listener_interface.h"
#include "framework/events/click_to_select_event.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"

class MzClickToSelect : public engine::Component,
                        public Mazlo::Tools::Events::IMzEventListener<MzClickToSelectEvent> {
  public:
    // Scene configuration. isEnabled and tagToFilter change at run time only through events.
    bool isEnabled = true;
    engine::LayerMask layersToHit = engine::LayerMask::Everything();
    bool tagFilter = true;
    std::string tagToFilter = "Selectable";

    void OnMzEvent(MzClickToSelectEvent mzEventData) override;

    engine::Camera* GetCamera() const { return _camera.Get(); }
    // The object pressed and not yet released, or none.
    engine::GameObject* SelectedObject() const { return _selectedObject.Get(); }

  protected:
    // Casts the pointer's ray from the near to the far clip plane, triggers included.
    virtual engine::RaycastHit CastRay();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> _selectedObject;
};
