#pragma once
// Starts or stops an object's movement along a curve through its control points.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

enum class BezierCurveEventType : std::int32_t { Setup = 0, Stop = 1 };
// MzEnumName uses the value as an index into this array, so the names must keep the enumerators'
// order: 1 gives Stop.
constexpr auto MzEnumMembers(BezierCurveEventType) {
    return std::array<std::string_view, 2>{"Setup", "Stop"};
}

struct BezierCurveEvent {
    engine::Ref<engine::GameObject> obj;
    BezierCurveEventType eventType{};
    engine::Ref<engine::Transform> startingPoint;
    engine::Ref<engine::Transform> endingPoint;
    std::vector<engine::Ref<engine::Transform>> controlPoints;

    BezierCurveEvent() = default;
    // The completion action and its flag are taken for the callers' sake and not kept: completion
    // reaches the mover's own callback list.
    BezierCurveEvent(engine::GameObject* go, BezierCurveEventType type, engine::Transform* start,
                     engine::Transform* end, std::vector<engine::Ref<engine::Transform>> points,
                     const std::function<void()>& /*onCompleteAction*/ = {},
                     bool /*registerOnCompleteAction*/ = false)
        : obj(go),
          eventType(type),
          startingPoint(start),
          endingPoint(end),
          controlPoints(std::move(points)) {}

    static void Setup(engine::GameObject* go, engine::Transform* startingPoint,
                      engine::Transform* endingPoint,
                      std::vector<engine::Ref<engine::Transform>> controlPoints) {
        e.eventType = BezierCurveEventType::Setup;
        e.obj = go;
        e.startingPoint = startingPoint;
        e.endingPoint = endingPoint;
        // The list arrives by value and is moved into the shared record, where it stays until the
        // next Setup.
        e.controlPoints = std::move(controlPoints);
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(e);
    }
    // Writes the type and object only: after Setup(A, p, q, points), Stop(B) publishes B with p, q
    // and points still attached.
    static void Stop(engine::GameObject* go) {
        e.eventType = BezierCurveEventType::Stop;
        e.obj = go;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["obj"] = Mazlo::Tools::Events::MzTraceValue(obj);
        fields["eventType"] = Mazlo::Tools::Events::MzTraceValue(eventType);
        fields["startingPoint"] = Mazlo::Tools::Events::MzTraceValue(startingPoint);
        fields["endingPoint"] = Mazlo::Tools::Events::MzTraceValue(endingPoint);
        fields["controlPoints"] = Mazlo::Tools::Events::MzTraceValue(controlPoints);
    }

  private:
    static BezierCurveEvent e;
};

// Defined after the class because the type is incomplete inside its own body; inline gives every
// including source the same object.
inline BezierCurveEvent BezierCurveEvent::e{};
