#pragma once
// The one rule of merging: two units merge when they are equal (the same level and the same sport)
// and the unit table has a unit of the next level for them to become. The merge detector, the drag's
// tile filter, the merge manager, the tutorial and the bot all ask here.

#include <functional>
#include <optional>
#include <utility>

class MzMergeableObject;
class MzMergerDataSo;
class MzTile;
class MzTilesBase;

class MzMergeRule {
  public:
    // The same level and the same sport (false when one is missing).
    static bool Equal(const MzMergeableObject* a, const MzMergeableObject* b);
    // Equal, and the table has the next level. False when a unit or the table is missing.
    static bool CanMerge(const MzMergeableObject* a, const MzMergeableObject* b,
                         MzMergerDataSo* table);

    // The first two occupied tiles of the base, in tile order, whose units can merge (and that the
    // optional test also accepts); none when there is no such pair or the base has no table.
    static std::optional<std::pair<MzTile*, MzTile*>> FindPair(
        MzTilesBase& base, const std::function<bool(MzTile& a, MzTile& b)>& also = {});

    MzMergeRule() = delete;
};
