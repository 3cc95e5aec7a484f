/*
 * Carries the commands to the selection gesture and its reports on one channel, so a listener of
 * this type receives all four kinds and sorts them by EventType. Each trigger sets the type and
 * one other field of the shared record, then delivers a copy before it returns.
 */
#pragma once
// Tap selection: switch it on or off, change the accepted tag, report a selection or release.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

enum class ClickToSelectEventType : std::int32_t {
    EnableDisable = 0,
    ChangeTag = 1,
    OnSelection = 2,
    OnRelease = 3
};
// Names stand in value order: 2 yields OnSelection, while a value of 4 has no name and would be
// written as its number.
constexpr auto MzEnumMembers(ClickToSelectEventType) {
    return std::array<std::string_view, 4>{"EnableDisable", "ChangeTag", "OnSelection",
                                           "OnRelease"};
}

struct MzClickToSelectEvent {
    ClickToSelectEventType EventType{};
    bool Enable = false;
    std::string Tag;
    engine::Ref<engine::GameObject> SelectedObject;

    static void EnableClickToSelect(bool state) {
        _e.EventType = ClickToSelectEventType::EnableDisable;
        _e.Enable = state;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void ChangeTag(std::string tag) {
        _e.EventType = ClickToSelectEventType::ChangeTag;
        _e.Tag = std::move(tag);
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void OnSelection(engine::GameObject* go) {
        _e.EventType = ClickToSelectEventType::OnSelection;
        _e.SelectedObject = go;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    // Shares its field with OnSelection, so SelectedObject is the released object here, and it
    // stays in the record for a later ChangeTag.
    static void OnRelease(engine::GameObject* go) {
        _e.EventType = ClickToSelectEventType::OnRelease;
        _e.SelectedObject = go;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    // Writes all four fields whatever the type, so the trace of an EnableDisable may show an
    // object from an earlier selection.
    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["EventType"] = Mazlo::Tools::Events::MzTraceValue(EventType);
        fields["Enable"] = Mazlo::Tools::Events::MzTraceValue(Enable);
        fields["Tag"] = Mazlo::Tools::Events::MzTraceValue(Tag);
        fields["SelectedObject"] = Mazlo::Tools::Events::MzTraceValue(SelectedObject);
    }

  private:
    static MzClickToSelectEvent _e;
};

inline MzClickToSelectEvent MzClickToSelectEvent::_e{};
