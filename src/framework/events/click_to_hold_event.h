/*
 * Sends two commands through one shared record, told apart by eventType; each trigger leaves the
 * other command's field untouched.
 */
#pragma once
// The drag gesture: switch it on or off, change the accepted tag.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/event_manager.h"

enum class ClickToHoldEventType : std::int32_t { EnableDisable = 0, ChangeTag = 1 };
// MzEnumName indexes this array by value, so a new member needs its name at the matching position.
constexpr auto MzEnumMembers(ClickToHoldEventType) {
    return std::array<std::string_view, 2>{"EnableDisable", "ChangeTag"};
}

struct MzClickToHoldEvent {
    ClickToHoldEventType eventType{};
    bool Enable = false;
    std::string tag;

    static void EnableClickToHold(bool state) {
        _e.eventType = ClickToHoldEventType::EnableDisable;
        _e.Enable = state;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    // After EnableClickToHold(true), this publishes the new tag with Enable still true, so Enable
    // is no fresh command unless eventType is EnableDisable.
    static void ChangeTag(std::string tag) {
        _e.eventType = ClickToHoldEventType::ChangeTag;
        _e.tag = std::move(tag);
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["eventType"] = Mazlo::Tools::Events::MzTraceValue(eventType);
        fields["Enable"] = Mazlo::Tools::Events::MzTraceValue(Enable);
        fields["tag"] = Mazlo::Tools::Events::MzTraceValue(tag);
    }

  private:
    static MzClickToHoldEvent _e;
};

inline MzClickToHoldEvent MzClickToHoldEvent::_e{};
