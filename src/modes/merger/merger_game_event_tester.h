#pragma once
// A development aid: Space starts the fight, N asks the named base for a level 1 unit.

#include <cstdint>

#include "framework/base_id.h"
#include "platform/core/component.h"

class MzMergerGameEventTester : public engine::Component {
  public:
    std::int32_t baseId = 1;
    BaseType baseType = BaseType::Player;

    void Fight();
    void SpawnTile();

  protected:
    void OnUpdate() override;
};
