#pragma once
// Common base of the game's characters. Code that only needs "a character" (the kick triggers hold
// their kicker this way) refers to it through this type and tells the kinds apart with
// dynamic_cast.

#include "platform/core/component.h"

class MzCharacterBase : public engine::Component {
  public:
    ~MzCharacterBase() override = 0;
};

inline MzCharacterBase::~MzCharacterBase() = default;
