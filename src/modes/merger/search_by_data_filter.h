#pragma once
// Lets a dragged unit target an empty tile, or a tile holding an equal unit (same level and
// sport) that has a next level to merge into.
//
// Scene wiring: on the unit object, beside its MzMergeableObject, with the unit table as data.

#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "toolkit/search/search_filter.h"

class MzMergerDataSo;
class MzMergeableObject;

class MzSearchByDataFilter : public MzSearchFilter {
  public:
    std::string componentDescription =
        "Allows To Check Whether An Upgradable Object Is Available In Data Or Not.";
    std::shared_ptr<MzMergerDataSo> data;

    bool ApplyFilter(engine::GameObject* objToFilter) override;

  protected:
    void OnStart() override;

  private:
    engine::Ref<MzMergeableObject> _mergeableObject;
};
