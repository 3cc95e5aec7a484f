/*
 * Publishes the chosen gender: SelectGender stores it in the one shared payload and hands that to
 * the event manager, while TraceFields writes the same value out for tracing.
 */
#pragma once
// The player picked a gender on the profile panel.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "framework/gender.h"

struct MzGenderSelectionEvent {
    Gender SelectedGender{};

    static void SelectGender(Gender gender) {
        _e.SelectedGender = gender;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["SelectedGender"] = Mazlo::Tools::Events::MzTraceValue(SelectedGender);
    }

  private:
    static MzGenderSelectionEvent _e;
};

inline MzGenderSelectionEvent MzGenderSelectionEvent::_e{};
