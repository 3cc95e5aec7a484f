/*
 * Each frame compares the object's speed with a threshold: a fast frame updates the head of the
 * point buffer, a slow one drops points from the tail. The result is then copied to the line
 * renderer.
 */
#include "content/effects/ball_trail.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"

namespace content {

// Starting empty at the current place keeps a move made while disabled from counting as speed.
void BallTrail::OnEnable() {
    _count = 0;
    _last = GetTransform().Position();
    Publish();
}

void BallTrail::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    // With game time stopped there is no speed to compute; the ribbon stays as it is.
    if (dt <= 0) return;
    const glm::vec3 p = GetTransform().Position();
    const float speed = glm::length(p - _last) / dt;
    if (speed >= minSpeed) {
        _drain = 0;
        if (_count == 0 || glm::length(p - _points[0]) >= pointSpacing)
            Push(p);
        else
            _points[0] = p;
    } else if (_count > 0) {
        // Drains in real time, so the streak is gone quickly even in slow motion.
        _drain += drainRate * engine::Time::UnscaledDeltaTime();
        // Only whole points are dropped and the fraction carries over: at 40 a second and 60
        // frames a second, the first slow frame adds 0.67 and drops none, the second reaches 1.33
        // and drops one. The cap keeps the unsigned count from wrapping.
        const auto drop = std::min(_count, static_cast<std::size_t>(_drain));
        _count -= drop;
        _drain -= static_cast<float>(drop);
        if (_count > 0) _points[0] = p;
    } else {
        _last = p;
        return;
    }
    _last = p;
    Publish();
}

void BallTrail::Push(const glm::vec3& p) {
    // The ranges overlap, so the copy runs from the back. With all 12 points in use only 11 move
    // and the old tail is overwritten.
    std::copy_backward(_points.begin(), _points.begin() + std::min(_count, kMaxPoints - 1),
                       _points.begin() + std::min(_count + 1, kMaxPoints));
    _points[0] = p;
    _count = std::min(_count + 1, kMaxPoints);
}

void BallTrail::Publish() {
    engine::LineRenderer* ribbon = line.Get();
    if (!ribbon) return;
    // One point draws nothing; the renderer keeps its buffer, so resizing within it is free.
    const int n = _count >= 2 ? static_cast<int>(_count) : 0;
    ribbon->SetPositionCount(n);
    for (int i = 0; i < n; ++i) ribbon->SetPosition(i, _points[static_cast<std::size_t>(i)]);
}

}  // namespace content
