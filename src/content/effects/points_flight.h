#pragma once
// The reward of a won level flying to the points counter. The launcher is a hit-text launcher that
// answers the level's completion instead of the hit-text bus (so damage texts elsewhere in a scene
// never turn into reward flights): it puts "+N" over the board's point in the world and sends it
// off. The text swells, arcs to the counter, and there hands the reward to the counter's
// count-up, chimes and goes.

#include "platform/audio/audio_clip.h"
#include "platform/core/ref.h"
#include "ui/hit_text.h"
#include "ui/hit_text_launcher.h"

namespace engine {
class Transform;
}

namespace content {

class PointsCountUp;

class PointsFlight : public HitText {
  public:
    engine::Ref<engine::Transform> destination;  // the counter's coin, on the same canvas
    engine::Ref<PointsCountUp> counter;
    engine::AudioClipPtr landClip;

    PointsFlight() { duration = 0.9f; }
    void PlayEffect() override;
};

class PointsFlightLauncher : public MzHitTextLauncher {
  public:
    // The world point the flight starts from (the middle of the board).
    engine::Ref<engine::Transform> from;
    glm::vec3 offset{0.0f};

    void Launch();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace content
