/*
 * Holds one profile as a plain value: it is compared member by member and writes its own fields
 * into a trace.
 */
#pragma once
// The player's stored profile: username, gender and the local tick count of its creation.

#include <cstdint>
#include <string>
#include <utility>

#include "framework/event_trace.h"
#include "framework/gender.h"

struct MzUserDataStr {
    std::string Name;
    ::Gender Gender = ::Gender::None;
    std::int64_t TimeCreated = 0;

    // A default-built record has an empty name, gender None and time 0, so it equals any other
    // untouched one.
    MzUserDataStr() = default;
    MzUserDataStr(std::string name, ::Gender gender, std::int64_t timeCreated)
        : Name(std::move(name)), Gender(gender), TimeCreated(timeCreated) {}

    friend bool operator==(const MzUserDataStr&, const MzUserDataStr&) = default;

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Name"] = Name;
        fields["Gender"] = Mazlo::Tools::Events::MzTraceValue(Gender);
        fields["TimeCreated"] = TimeCreated;
    }
};
