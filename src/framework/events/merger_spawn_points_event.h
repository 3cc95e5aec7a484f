#pragma once
// The spawn price or the points changed; handlers recompute everything themselves.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

struct MzMergerSpawnPointsEvent {
    static void UpdatePoints() { Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e); }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const { (void)fields; }

  private:
    static MzMergerSpawnPointsEvent _e;
};

inline MzMergerSpawnPointsEvent MzMergerSpawnPointsEvent::_e{};
