#include "content/merger/unit_templates.h"

#include <map>
#include <utility>

#include "content/merger/fight_hides_unit.h"
#include "content/merger/fighter_template.h"
#include "content/merger/merge_reactions.h"
#include "content/merger/merger_layer.h"
#include "content/merger/unit_arrival.h"
#include "modes/merger/default_merge_detector.h"
#include "modes/merger/default_merger.h"
#include "modes/merger/merge_listener.h"
#include "modes/merger/merge_manager.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/search_by_base_filter.h"
#include "modes/merger/search_by_data_filter.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_burst.h"
#include "toolkit/input/click_to_hold.h"
#include "toolkit/movement/movable_object.h"
#include "toolkit/search/search_by_distance.h"
#include "toolkit/search/searchable_object.h"
#include "toolkit/selection/selectable_object.h"
#include "toolkit/selection/selection_offset.h"
#include "toolkit/spawn/spawnable_object.h"

namespace content {

namespace {

// Gold and white sparks thrown up around a merged unit.
void AddSparks(engine::GameObject& root, const AthleteBody& body, int level, UnitArrival& arrival) {
    // A child of the root at half the body's height, so the sparks come from the middle of the
    // figure whatever its level. The burst is only set up here; UnitArrival plays it after a
    // merge.
    auto& go = root.CreateChild("Sparks");
    go.GetTransform().SetLocalPosition({0, body.height * 0.5f, 0});
    auto& burst = go.AddComponent<engine::ParticleBurst>();
    burst.count = 28;
    burst.speed = 4.0f;
    burst.spreadAngle = 70.0f;
    burst.lifetime = 0.7f;
    burst.startSize = 0.16f;
    burst.palette = {{1.0f, 0.85f, 0.2f, 1}, {1, 1, 1, 1}, LevelColour(level)};
    burst.additive = true;
    arrival.sparks = &burst;
}

}  // namespace

Sports ToSports(SportKit sport) {
    switch (sport) {
        case SportKit::Football:
            return Sports::Football;
        case SportKit::Punching:
            return Sports::Punching;
        case SportKit::BasketBall:
            return Sports::BasketBall;
    }
    return Sports::Football;
}

engine::Template UnitTemplate(SportKit sport, int level, Side side,
                              std::weak_ptr<MzMergerDataSo> data) {
    return [sport, level, side, data = std::move(data)](engine::GameObject& go) {
        const bool mine = side == Side::Player;
        go.Layer = MergerLayer("Units");
        if (mine) go.Tag = "Draggable";
        AthleteBody body = BuildAthlete(go, sport, level, side);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {0.95f, body.height, 0.95f};
        box.center = {0, body.height / 2, 0};

        auto& unit = go.AddComponent<MzMergeableObject>();
        unit.id = MergeableObjectId(level, ToSports(sport));
        auto& spawner = go.AddComponent<MzSpawnableObject>();
        spawner.objectsToSpawn = {FighterTemplate(sport, level, side)};
        spawner.spawnAt = &go.GetTransform();
        unit.spawnAbleObject = &spawner;

        auto& arrival = go.AddComponent<UnitArrival>();
        arrival.figure = &body.figure->GetTransform();
        arrival.badge = &body.badge->GetTransform();
        AddSparks(go, body, level, arrival);
        auto& hide = go.AddComponent<FightHidesUnit>();
        hide.model = body.model;
        hide.ring = body.ring;
        if (!mine) return;

        // The player's units follow the finger, lifted off the board, and look for a tile.
        auto& mover = go.AddComponent<MzMovableObject>();
        mover.lerpSpeed = 14.0f;
        unit.movableObject = &mover;
        auto& lift = go.AddComponent<SelectionOffset>();
        lift.modelHolder = &body.model->GetTransform();
        lift.selectionOffset = {0, 1.1f, 0};
        auto& selectable = go.AddComponent<MzSelectableObject>();
        selectable.selectionOffset = &lift;
        unit.selectableObject = &selectable;

        auto& rule = go.AddComponent<MzSearchByDistance>();
        rule.layerToSearch = engine::LayerMask::GetMask({"Board"});
        rule.searchableRadius = 0.95f;
        rule.maxProcessingObjects = 6;
        auto& onMyBase = go.AddComponent<MzSearchByBaseFilter>();
        onMyBase.allowedTileBases = {BaseId(1, BaseType::Player)};
        auto& mergeable = go.AddComponent<MzSearchByDataFilter>();
        mergeable.data = data.lock();
        auto& search = go.AddComponent<MzSearchableObject>();
        search.searchRule = &rule;
        search.filters = {&onMyBase, &mergeable};
        unit.searchableObject = &search;
    };
}

std::shared_ptr<MzMergerDataSo> UnitData(SportKit sport, Side side) {
    static std::map<std::pair<SportKit, Side>, std::shared_ptr<MzMergerDataSo>> tables;
    // Creates an empty entry on first request; the reference stays valid because map entries do
    // not move.
    auto& table = tables[{sport, side}];
    if (!table) {
        // The table must exist before the loop, because each template keeps a weak pointer to it.
        // A strong one would make the table own itself through its templates and never be freed.
        table = std::make_shared<MzMergerDataSo>();
        for (int level = 1; level <= kMaxUnitLevel; ++level)
            table->mergerData.push_back({level, UnitTemplate(sport, level, side, table)});
    }
    return table;
}

void BuildMergeMechanics(engine::Scene& scene, engine::Camera* camera) {
    // Without a camera only the drag gesture is left out; the merge object is still made.
    if (camera) {
        auto& drag = camera->GetGameObject().AddComponent<MzClickToHold>();
        drag.layersToHit = engine::LayerMask::GetMask({"Units"});
    }
    auto& go = scene.CreateObject("Merge");
    go.AddComponent<MzDefaultMergeDetector>();
    go.AddComponent<MzDefaultMerger>();
    go.AddComponent<MzMergeManager>();
    auto& listener = go.AddComponent<MzMergeListener>();
    // Raises the flag that the next UnitArrival to be enabled reads, so this must run before the
    // merged unit is made.
    listener.onMerge.Add(&listener, "expect the merged unit", [] { UnitArrival::ExpectMerge(); });
    go.AddComponent<MergeReactions>().listener = &listener;
}

}  // namespace content
