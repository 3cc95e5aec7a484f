#pragma once
// A unit's entrance on its tile. A unit the spawn button buys pops up out of the tile; the unit a
// merge makes arrives with a burst of sparks and a chime, and its level badge rises out of its
// chest to its place over the head. Units restored with the board before play just stand there.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class ParticleBurst;
class Transform;
}  // namespace engine

namespace content {

class UnitArrival : public engine::Component {
  public:
    engine::Ref<engine::Transform> figure;
    engine::Ref<engine::Transform> badge;
    engine::Ref<engine::ParticleBurst> sparks;

    static constexpr float kPopTime = 0.35f;
    static constexpr float kBadgeRiseTime = 0.45f;

    // The next unit to arrive is a merge's product (the merge's reaction calls it just before the
    // merged unit is made).
    static void ExpectMerge() { _mergePending = true; }

  protected:
    void OnEnable() override;

  private:
    static bool _mergePending;
};

}  // namespace content
