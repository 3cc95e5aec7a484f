/*
 * Implements the inherited getter and setter directly on the public id field, which starts at 0.
 */
#pragma once
// A plain 32-bit integer identifier.

#include <cstdint>

#include "toolkit/identifiers/identifier.h"

class MzIntIdentifier : public MzIdentifier<std::int32_t> {
  public:
    std::int32_t GetId() override { return id; }
    void SetId(std::int32_t newId) override { id = newId; }
};
