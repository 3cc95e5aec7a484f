#pragma once
// Base of the search rules a searchable object can use: each names its single best candidate.

#include "platform/core/component.h"
#include "toolkit/search/search_interfaces.h"

class MzSearchBase : public engine::Component, public IMzSearch {
  public:
    engine::GameObject* Search() override = 0;
};
