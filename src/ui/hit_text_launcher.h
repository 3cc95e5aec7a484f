#pragma once
// Turns hit-text requests (a text at a point of the world) into floating texts on a canvas.

#include "framework/events.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class MzHitTextLauncher : public engine::Component,
                          public Mazlo::Tools::Events::IMzEventListener<MzHitTextEvent> {
  public:
    // Builds one HitText object.
    engine::Template hitTextTemplate;
    // Where the texts are created; normally a screen-space canvas.
    engine::Ref<engine::Transform> parent;

    void OnMzEvent(MzHitTextEvent e) override;

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<engine::Camera> _mainCamera;
};
