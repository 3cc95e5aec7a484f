/*
 * Publishes a points figure through one shared payload.
 */
#pragma once
// The player's points balance changed.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

struct MzPointsEvent {
    std::int32_t Points = 0;

    static void UpdatePoints(std::int32_t pointsToUpdate) {
        // Replaces the earlier figure and adds nothing to it: UpdatePoints(5) after
        // UpdatePoints(20) sends 5, not 25.
        _e.Points = pointsToUpdate;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Points"] = Mazlo::Tools::Events::MzTraceValue(Points);
    }

  private:
    static MzPointsEvent _e;
};

inline MzPointsEvent MzPointsEvent::_e{};
