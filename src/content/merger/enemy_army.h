#pragma once
// Lines up the enemy's units on the enemy base when the level starts. The enemy's base stores
// nothing, so every visit of a level meets the army the level table gives it.

#include <vector>

#include "content/merger/level.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzTilesBase;

namespace content {

class EnemyArmy : public engine::Component {
  public:
    engine::Ref<MzTilesBase> base;
    std::vector<EnemyUnit> units;

  protected:
    void OnStart() override;
};

}  // namespace content
