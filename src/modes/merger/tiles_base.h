#pragma once
// A merge base: an ordered group of tiles, each holding at most one unit. The base knows whether
// it is Empty, Vacant (some tiles taken, some free) or Full, and raises one of four callbacks when
// that changes; it spawns a level 1 unit on its first free tile when a TilesBaseEvent addressed to
// it arrives. The state is computed at the base's start-up and then changes only through
// SpawnBaseObject() (Empty -> Vacant -> Full) and CheckHouseFull() (Full -> Vacant); it never goes
// back to Empty.
//
// Scene wiring: the base object carries the base component (MzMergerPlayerBase for the player),
// its id, the unit table as data, and its tiles (MzTile children with hasBase set) listed in
// `tiles` in the order new units should fill them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/base_id.h"
#include "framework/event_listener_interface.h"
#include "framework/events/tiles_base_event.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"
#include "toolkit/identifiers/identifier_interfaces.h"

namespace engine {
class GameObject;
}
class MzTile;
class MzMergerDataSo;

enum class BaseState : std::int32_t { Empty = 0, Vacant = 1, Full = 2 };
constexpr auto MzEnumMembers(BaseState) {
    return std::array<std::string_view, 3>{"Empty", "Vacant", "Full"};
}

class MzTilesBase : public engine::Component,
                    public IMzIdentifier<::BaseId>,
                    public Mazlo::Tools::Events::IMzEventListener<TilesBaseEvent> {
  public:
    using BaseId = ::BaseId;
    using BaseType = ::BaseType;

    BaseId id;
    // New units go to the first empty tile in this order.
    std::vector<engine::Ref<MzTile>> tiles;
    // The unit templates by level.
    std::shared_ptr<MzMergerDataSo> data;

    // Raised right after the state they name has been stored.
    engine::DelegateList<> onEmptyHouse;
    engine::DelegateList<> onNoMoreEmptyHouse;
    engine::DelegateList<> onHouseFull;
    engine::DelegateList<> onNoMoreHouseFull;

    BaseState State() const { return baseState; }
    BaseId GetId() override { return id; }
    BaseId GetId() const { return id; }
    void SetId(BaseId baseId) override { id = baseId; }
    void OnMzEvent(TilesBaseEvent e) override;

    std::size_t GetEmptyTilesCount() const;
    std::size_t GetFilledTilesCount() const;
    // The first empty tile in `tiles` order, or none.
    MzTile* GetEmptyTile() const;
    // Destroys every unit; the state and the callbacks are left alone.
    virtual void ClearTile();
    // A level 1 unit on the first empty tile; nothing when the base is full.
    void SpawnBaseObject();
    // A copy of the level `level` template at the tile's placement; never none. This base does not
    // put it on the tile; a storing base does. No unit table throws std::invalid_argument, a level
    // without template std::out_of_range (both the caller's bug: nothing is made).
    virtual engine::GameObject* SpawnBaseObject(std::int32_t level, MzTile& tileToSpawn);
    // Full -> Vacant once a tile is empty again.
    void CheckHouseFull();

  protected:
    MzTilesBase() = default;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    BaseState baseState = BaseState::Empty;
};
