#pragma once
// The unit table of the merge mode: the template of the unit of each level. A unit of level n
// merges into the unit of level n + 1; the spawn button creates level 1 units. The table is a
// data asset shared by the bases and filters that name it:
//
//   auto data = std::make_shared<MzMergerDataSo>();
//   data->mergerData = {{1, RookieTemplate()}, {2, ProTemplate()}, {3, StarTemplate()}};
//   playerBase.data = data;

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/scene.h"

struct MergerData {
    // The unit level.
    std::int32_t id = 0;
    engine::Template unitTemplate;
};

class MzMergerDataSo {
  public:
    std::vector<MergerData> mergerData;

    // Builds the lookup from mergerData on first use (again while it is empty). A level listed
    // twice throws std::invalid_argument.
    void InitData();
    // Whether level id + 1 has a template, that is whether two level id units can merge.
    bool CanMerge(std::int32_t id);
    // Whether level id has a template.
    bool HasTemplate(std::int32_t id);
    // The template of level id; a level without template throws std::out_of_range.
    const engine::Template& GetTemplate(std::int32_t id);

  private:
    std::unordered_map<std::int32_t, engine::Template> _lookup;
};
