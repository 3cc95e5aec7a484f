/*
 * Publishes two profile requests through one shared payload: SaveData moves a record in and sends
 * it, and CheckSubmitButtonInteraction sends just its action.
 */
#pragma once
// Profile requests: store a profile record, or re-check the submit button.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/event_manager.h"
#include "framework/user_data_str.h"

enum class MzUserDataEvents : std::int32_t { SaveData = 0, CheckSubmitButtonInteraction = 1 };
constexpr auto MzEnumMembers(MzUserDataEvents) {
    return std::array<std::string_view, 2>{"SaveData", "CheckSubmitButtonInteraction"};
}

struct MzUserDataEvent {
    MzUserDataEvents Event{};
    // Belongs to SaveData only. It keeps the last record afterwards, so a receiver must test Event
    // before it stores anything.
    MzUserDataStr UserData;

    static void SaveData(MzUserDataStr userData) {
        _e.Event = MzUserDataEvents::SaveData;
        _e.UserData = std::move(userData);
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void CheckSubmitButtonInteraction() {
        // UserData is not cleared, so a check sent after a save still carries the saved record.
        _e.Event = MzUserDataEvents::CheckSubmitButtonInteraction;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["UserData"] = Mazlo::Tools::Events::MzTraceValue(UserData);
    }

  private:
    static MzUserDataEvent _e;
};

inline MzUserDataEvent MzUserDataEvent::_e{};
