#pragma once
// Makes an object land with a pop: each time it is enabled it grows from nothing to its full size
// with a little overshoot, throws its burst of particles and plays its sound through the sound
// manager's switches. Pop() replays the effect on an object already shown (a unit that merged).
// The full size is the local scale the object has when the component is created.

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace engine {
class ParticleBurst;
}

namespace content {

class PopIn : public engine::Component {
  public:
    float duration = 0.3f;
    engine::Ease ease = engine::Ease::BackOut;
    // Share of the full size the pop starts from.
    float fromScale = 0.0f;
    engine::Ref<engine::ParticleBurst> burst;  // optional
    engine::AudioClipPtr clip;                 // optional

    void Pop();
    glm::vec3 FullScale() const { return _fullScale; }

  protected:
    void OnCreate() override;
    void OnEnable() override;

  private:
    glm::vec3 _fullScale{1.0f};
};

}  // namespace content
