#pragma once
// Asks its search rule for the best candidate around it, then runs its filters over that single
// candidate in order. A rejected candidate ends the search: no other object is tried, so a filter
// that turns down the nearest tile leaves the searcher with nothing rather than a farther tile.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "toolkit/search/search_base.h"
#include "toolkit/search/search_filter.h"

class MzSearchableObject : public engine::Component, public IMzSearch {
  public:
    engine::Ref<MzSearchBase> searchRule;
    std::vector<engine::Ref<MzSearchFilter>> filters;

    // The accepted candidate, or none (no rule, nothing found, or a filter said no).
    engine::GameObject* Search() override;
};
