#include "toolkit/movement/bezier_curve.h"

#include <stdexcept>
#include <string>

#include "framework/events/collider_handler_event.h"
#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/unknown_value.h"
#include "toolkit/physics/collider_handler.h"
#include "util/utilities.h"

using namespace Mazlo::Tools::Events;

void MzBezierCurve::OnEnable() {
    MzEventStartListening<BezierCurveEvent>(this);
}

void MzBezierCurve::OnDisable() {
    MzEventStopListening<BezierCurveEvent>(this);
}

void MzBezierCurve::SetupBezier(TransformRef start, TransformRef end,
                                std::vector<TransformRef> cPoints) {
    SetStartingPoint(std::move(start));
    SetEndingPoint(std::move(end));
    SetControlPoints(std::move(cPoints));
    Init();
}

void MzBezierCurve::Init() {
    if (!startingPoint || !endingPoint)
        throw std::invalid_argument(
            "MzBezierCurve: the curve needs a starting and an ending point");
    for (const TransformRef& point : controlPoints)
        if (!point) throw std::invalid_argument("MzBezierCurve: a control point is missing");

    // Two control points give four positions: start, both inner points, end. They are copies, so
    // moving the transforms later does not alter a travel under way.
    _positions.assign(controlPoints.size() + 2, glm::vec3(0.0f));
    _positions.front() = startingPoint->Position();
    for (std::size_t i = 0; i < controlPoints.size(); ++i)
        _positions[i + 1] = controlPoints[i]->Position();
    _positions.back() = endingPoint->Position();

    const glm::vec3 firstLeg = _positions[1] - _positions[0];
    const float length = glm::length(firstLeg);
    // The length check avoids a division by zero when the first two points coincide. A first leg
    // of (3, 0, 4) has length 5, so a kickForce of 10 gives the velocity (6, 0, 8).
    _velocity = length > 1e-5f ? firstLeg / length * kickForce : glm::vec3(0.0f);
    _startBezier = true;
}

glm::vec3 MzBezierCurve::ApplyPhysics(const glm::vec3& pos) {
    const float dt = engine::Time::DeltaTime();
    // The velocity builds up over the frames, but the offset does not: OnUpdate passes a fresh
    // curve point each time. With gravity 9.8, drag 0.1, a velocity of (10, 0, 0) and a 0.02 s
    // frame, the velocity becomes (9.98, -0.196, 0) and the point shifts by (0.1996, -0.00392, 0).
    _velocity += (glm::vec3(0.0f, -gravity, 0.0f) - _velocity * drag) * dt;
    return pos + _velocity * dt;
}

void MzBezierCurve::ShiftDataToRigidbody() {
    if (!rigidBody) return;
    rigidBody->isKinematic = false;
    rigidBody->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    rigidBody->SetVelocity(_velocity);
    rigidBody->useGravity = true;
}

void MzBezierCurve::Reset() {
    _startBezier = false;
    _timer = 0.0f;
    _velocity = glm::vec3(0.0f);
}

void MzBezierCurve::Stop() {
    onCurveInterrupted.Invoke();
    // Reversed before the body receives it, and after the callbacks, which still see the travel's
    // own velocity. Reset has to come last because it zeroes the velocity.
    _velocity = -_velocity;
    ShiftDataToRigidbody();
    Reset();
}

void MzBezierCurve::OnUpdate() {
    if (!_startBezier) return;
    // The frame that brings the timer up to the duration still places the object; the hand-over
    // follows in the next update.
    if (_timer < duration) {
        _timer += engine::Time::DeltaTime();
        glm::vec3 p = MzUtilities::CalculateBezierPoint(_positions, _timer / duration);
        if (usePhysics) p = ApplyPhysics(p);
        GetTransform().SetPosition(p);
        return;
    }
    // The travel is over: arm the object's collider as a solid one and let physics carry on.
    if (auto* handler = GetGameObject().GetComponent<MzColliderHandler>()) {
        handler->EnableCollider();
        handler->SetTrigger(false);
    }
    ShiftDataToRigidbody();
    Reset();
    // Raised after Reset, so a subscriber can start a new travel from here without having it
    // cleared.
    onCurveComplete.Invoke();
}

void MzBezierCurve::OnMzEvent(BezierCurveEvent mzEventData) {
    const engine::GameObject* target = mzEventData.obj.Get();
    if (!target || target->InstanceId() != GetGameObject().InstanceId()) return;
    switch (mzEventData.eventType) {
        case BezierCurveEventType::Setup:
            SetupBezier(mzEventData.startingPoint, mzEventData.endingPoint,
                        mzEventData.controlPoints);
            return;
        case BezierCurveEventType::Stop:
            Stop();
            ColliderHandlerEvent::Trigger(&GetGameObject(),
                                          ColliderHandlerEventType::DisableTrigger);
            return;
    }
    engine::ThrowUnknownValue("eventType", mzEventData.eventType);
}
