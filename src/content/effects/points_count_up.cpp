/*
 * Drives the points label from the game's current points to a target. CountTo disables the label
 * component and starts the clock, OnUpdate writes the values between, and Finish enables the label
 * again.
 */
#include "content/effects/points_count_up.h"

#include <algorithm>
#include <cmath>

#include "flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "ui/points.h"

namespace content {

void PointsCountUp::OnStart() {
    if (!points) points = GetGameObject().GetComponent<MzPoints>();
}

// A call during a count starts over from the game's points, not from the number on show.
void PointsCountUp::CountTo(std::int32_t target) {
    if (!points) points = GetGameObject().GetComponent<MzPoints>();
    MzPoints* label = points.Get();
    if (!label) return;
    _from = MzGameManager::Points();
    _to = target;
    _t = 0;
    _counting = true;
    label->SetEnabled(false);
}

void PointsCountUp::OnUpdate() {
    if (!_counting) return;
    // The floor of a millisecond avoids dividing by a zero duration.
    _t += engine::Time::DeltaTime() / std::max(duration, 1e-3f);
    if (_t >= 1) {
        Finish();
        return;
    }
    // Subtracting as double cannot overflow the 32-bit range. From 100 to 150, half way shows 125.
    const double v = _from + (static_cast<double>(_to) - _from) * _t;
    if (MzPoints* label = points.Get())
        label->UpdatePoints(static_cast<std::int32_t>(std::lround(v)));
}

// Ending the count here keeps the label component from staying disabled.
void PointsCountUp::OnDisable() {
    if (_counting) Finish();
}

void PointsCountUp::Finish() {
    _counting = false;
    MzPoints* label = points.Get();
    if (!label) return;
    label->UpdatePoints(std::max(_to, MzGameManager::Points()));
    label->SetEnabled(true);
}

}  // namespace content
