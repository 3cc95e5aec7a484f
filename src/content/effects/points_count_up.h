#pragma once
// Rolls the points counter up to a new value instead of jumping there: the number climbs over
// `duration` seconds of game time, then the counter's own label component takes over again. While
// it climbs the label component is switched off, so a points event arriving meanwhile (the level's
// payout) cannot make the number jump ahead; the count ends on whichever is larger, its target or
// the points by then.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzPoints;

namespace content {

class PointsCountUp : public engine::Component {
  public:
    engine::Ref<MzPoints> points;  // the counter's label component, on the same object if unset
    float duration = 0.6f;

    void CountTo(std::int32_t target);
    bool Counting() const { return _counting; }

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    void Finish();

    bool _counting = false;
    std::int32_t _from = 0;
    std::int32_t _to = 0;
    float _t = 0;
};

}  // namespace content
