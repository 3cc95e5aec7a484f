#pragma once
// Hands data of any type to a spawnable object; one channel per data type. Unused in this game.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/event_manager.h"

template <class T>
struct SpawnableObjectEvent {
    T DataToTransfer{};

    SpawnableObjectEvent() = default;
    explicit SpawnableObjectEvent(T dataToTransfer) : DataToTransfer(std::move(dataToTransfer)) {}

    static void Trigger(T dataToTransfer) {
        e.DataToTransfer = std::move(dataToTransfer);
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["DataToTransfer"] = Mazlo::Tools::Events::MzTraceValue(DataToTransfer);
    }

  private:
    static SpawnableObjectEvent e;
};

template <class T>
inline SpawnableObjectEvent<T> SpawnableObjectEvent<T>::e{};
