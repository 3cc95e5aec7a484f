#pragma once
// A merge unit. The player picks it up with the drag gesture, drags it over the board and drops
// it: while held it searches every frame for the nearest acceptable tile and highlights it; on
// release it glides there and either takes the empty tile or, on an equal unit, is merged with it
// by the scene's MzMergeManager into the unit of the next level. When the fight starts the unit's
// base has it spawn its fighter.
//
// Scene wiring (a unit template): the unit object, tagged for the drag gesture, with a collider,
// an MzMergeableObject carrying the unit's level and sport, an MzMovableObject, an
// MzSelectableObject for its own highlight, an MzSearchableObject whose rule finds tiles and
// whose filters are an MzSearchByBaseFilter and an MzSearchByDataFilter, and an
// MzSpawnableObject whose template is the unit's fighter.

#include <glm/vec3.hpp>

#include "modes/merger/mergeable_object_id.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"
#include "toolkit/identifiers/identifier_interfaces.h"

namespace engine {
class GameObject;
}
class MzMovableObject;
class MzSelectableObject;
class MzSearchableObject;
class MzSpawnableObject;
class MzTile;

class MzMergeableObject : public engine::Component, public IMzIdentifier<::MergeableObjectId> {
  public:
    using MergeableObjectId = ::MergeableObjectId;

    // The unit's level and sport, from its template.
    MergeableObjectId id;
    engine::Ref<MzMovableObject> movableObject;
    // The unit's own highlight while it is held.
    engine::Ref<MzSelectableObject> selectableObject;
    // Finds the tile under the dragged unit.
    engine::Ref<MzSearchableObject> searchableObject;
    // What the unit spawns when the fight begins.
    engine::Ref<MzSpawnableObject> spawnAbleObject;
    // Raised when the unit's current tile changes.
    engine::DelegateList<> onCurrentTileSelection;

    MergeableObjectId GetId() override { return id; }
    MergeableObjectId GetId() const { return id; }
    // A unit's identity comes from its template.
    void SetId(MergeableObjectId) override {}

    MzSpawnableObject* SpawnableObject() const { return spawnAbleObject.Get(); }
    // The tile the unit stands on or currently targets.
    MzTile* CurrentSearchableTile() const { return _currentSearchableTile.Get(); }
    // The first tile found while there was no current tile.
    MzTile* FirstSearchableTile() const { return _firstSearchableTile.Get(); }

    // Makes `tile` the current tile and raises onCurrentTileSelection, unless it already is.
    virtual void SetCurrentTile(MzTile* tile);

    // The drag gesture's callbacks; each does nothing unless `go` is this unit's object.
    // Pick-up empties the unit's tile (stored at once). Every frame of the drag the unit follows
    // the pointer and highlights the tile its search accepts under it (none off the board). The
    // drop glides the unit to that tile and takes it, or merges with the equal unit on it. A drop
    // with no tile under it, or a merge that does not happen, sends the unit back to the tile it
    // was picked up from, so a unit never ends up on no tile.
    virtual void OnSelection(engine::GameObject* go);
    virtual void OnUpdate(engine::GameObject* go, glm::vec3 worldPos);
    virtual void OnRelease(engine::GameObject* go, glm::vec3 worldPos);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    using engine::Component::OnUpdate;

  private:
    bool IsOwn(const engine::GameObject* go) const { return go == &GetGameObject(); }
    // Back onto the tile of the pick-up, when it is still free.
    void ReturnToPickUpTile();
    void GlideTo(MzTile& tile);

    engine::Ref<MzTile> _currentSearchableTile;
    engine::Ref<MzTile> _firstSearchableTile;
    engine::Ref<MzTile> _tileAtPickUp;
};
