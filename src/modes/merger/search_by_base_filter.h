#pragma once
// Lets a dragged unit target only tiles of the listed bases.

#include <vector>

#include "framework/base_id.h"
#include "toolkit/search/search_filter.h"

class MzSearchByBaseFilter : public MzSearchFilter {
  public:
    std::vector<BaseId> allowedTileBases;

    // True when the nearest base on the object or its ancestors is one of allowedTileBases.
    bool ApplyFilter(engine::GameObject* objToFilter) override;
};
