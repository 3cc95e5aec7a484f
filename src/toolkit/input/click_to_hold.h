#pragma once
// The drag gesture, on the camera object. A press on a tagged object picks it up, every following
// frame reports the point under the pointer at the object's own depth, and the release reports
// the drop point. It moves nothing itself: it raises three class-wide callback lists, and each
// subscriber checks whether the reported object is its own. Other components switch it on and
// off, or change the accepted tag, through MzClickToHoldEvent. Presses over the UI are left to the
// UI.
//
// Within one frame the steps run press, release, hold: a press and a release in the same frame
// raise onSelection and then onRelease, and no onUpdate. While the gesture is switched off nothing
// happens at all: a held object stays held (the cursor stays hidden) and the drag goes on when it
// is switched on again.

#include <string>

#include <glm/glm.hpp>

#include "framework/event_listener_interface.h"
#include "framework/events/click_to_hold_event.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"

class MzClickToHold : public engine::Component,
                      public Mazlo::Tools::Events::IMzEventListener<MzClickToHoldEvent> {
  public:
    // Scene configuration. isEnabled and tagToFilter change at run time only through events.
    bool isEnabled = true;
    engine::LayerMask layersToHit = engine::LayerMask::Everything();
    bool tagFilter = true;
    std::string tagToFilter = "Draggable";

    // Class-wide: whoever drags reports here; subscribers tell their own object apart.
    static inline engine::DelegateList<engine::GameObject*> onSelection;
    static inline engine::DelegateList<engine::GameObject*, glm::vec3> onUpdate;
    static inline engine::DelegateList<engine::GameObject*, glm::vec3> onRelease;

    void OnMzEvent(MzClickToHoldEvent mzEventData) override;

    engine::Camera* GetCamera() const { return _camera.Get(); }
    // The object being held, or none.
    engine::GameObject* SelectedObject() const { return _selectedObject.Get(); }

  protected:
    // Casts the pointer's ray from the near towards the far clip plane, with unlimited length.
    virtual engine::RaycastHit CastRay();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    // The world point under the pointer at the held object's depth from the camera.
    glm::vec3 PointerWorldPosition(const engine::GameObject& held) const;
    void ShowCursor();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> _selectedObject;
    // This gesture hid the cursor and owes showing it again.
    bool _cursorHidden = false;
};
