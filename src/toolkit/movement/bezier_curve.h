#pragma once
// Moves its object along a smooth curve from a start point through two control points to an end
// point over a fixed duration, optionally bent by a simple drag-and-gravity term, then hands the
// motion over to the object's physics body. Driven by BezierCurveEvent addressed to its object,
// or by calling SetupBezier and Stop directly.

#include <vector>

#include <glm/glm.hpp>

#include "framework/event_listener_interface.h"
#include "framework/events/bezier_curve_event.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

class MzBezierCurve : public engine::Component,
                      public Mazlo::Tools::Events::IMzEventListener<BezierCurveEvent> {
  public:
    using TransformRef = engine::Ref<engine::Transform>;

    // Speed of the initial velocity, along the first leg of the curve.
    float kickForce = 10.0f;
    // Receives the motion at the end of a travel (set in the scene).
    engine::Ref<engine::Rigidbody> rigidBody;
    // Bends the path with the drag and gravity below.
    bool usePhysics = true;
    float drag = 0.1f;
    float gravity = 9.8f;
    TransformRef startingPoint;
    TransformRef endingPoint;
    // The two inner points of the curve.
    std::vector<TransformRef> controlPoints;
    // Seconds (scaled time) to travel the curve.
    float duration = 1.0f;

    // Raised when a travel reaches its end, and when a travel is stopped.
    engine::DelegateList<> onCurveComplete;
    engine::DelegateList<> onCurveInterrupted;

    float KickForce() const { return kickForce; }
    void SetKickForce(float value) { kickForce = value; }
    const glm::vec3& Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& value) { _velocity = value; }
    bool Travelling() const { return _startBezier; }
    float Timer() const { return _timer; }
    const std::vector<glm::vec3>& Positions() const { return _positions; }

    // Takes the curve's points as world positions now and starts (or restarts) the travel.
    void Init();
    void SetupBezier(TransformRef startingPoint, TransformRef endingPoint,
                     std::vector<TransformRef> controlPoints);
    void SetStartingPoint(TransformRef point) { startingPoint = std::move(point); }
    void SetEndingPoint(TransformRef point) { endingPoint = std::move(point); }
    void SetControlPoints(std::vector<TransformRef> cPoints) { controlPoints = std::move(cPoints); }
    // The curve point bent by this frame's drag and gravity.
    glm::vec3 ApplyPhysics(const glm::vec3& pos);
    // Makes the body dynamic and gives it the current velocity and gravity.
    void ShiftDataToRigidbody();
    // Ends a travel early: the object bounces back with its current velocity.
    void Stop();
    void Reset();

    void OnMzEvent(BezierCurveEvent mzEventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    glm::vec3 _velocity{0.0f};
    float _timer = 0.0f;
    std::vector<glm::vec3> _positions;
    bool _startBezier = false;
};
