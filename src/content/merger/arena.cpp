#include "content/merger/arena.h"

#include <string>

#include "content/common/mesh_parts.h"
#include "content/merger/merger_layer.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_textures.h"

namespace content {

namespace {

using P = engine::PrimitiveType;

constexpr float kPlayerFrontZ = -0.65f;
constexpr float kEnemyFrontZ = 5.6f;
constexpr float kPitchHalfWidth = 4.2f;
constexpr float kMidZ = (kPlayerFrontZ + kEnemyFrontZ) / 2;
// The ends must stay beyond the deepest tile rows: -6.6 leaves 1.6 behind the centre of the
// player's last row at -5, and 11.6 leaves 1.65 behind the enemy's at 9.95.
constexpr float kPitchNear = -6.6f;
constexpr float kPitchFar = 11.6f;

struct Builder {
    engine::Scene& scene;
    engine::GameObject* world;
    // Without a world the object becomes a scene root, and the local position set by Place is then
    // its world position.
    engine::GameObject& Create(const std::string& name) const {
        return world ? world->CreateChild(name) : scene.CreateObject(name);
    }
};

engine::GameObject& Place(engine::GameObject& go, glm::vec3 at) {
    go.GetTransform().SetLocalPosition(at);
    return go;
}

// Materials go to sub-meshes by index, the last number of each part in ArenaShapes. A pad's list
// must therefore be face first (0), then rim (1).
engine::MeshRenderer& Draw(engine::GameObject& go, const engine::MeshPtr& mesh,
                           std::vector<engine::MaterialPtr> materials, bool shadows = false) {
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterials(std::move(materials));
    renderer.castShadows = shadows;
    return renderer;
}

// The shapes of the arena, made once for the run.
struct ArenaShapes {
    // A tile: a pad with a raised rim, the rim one sub-mesh, the face another.
    engine::MeshPtr pad = CombineParts(
        "Tile Pad",
        {{P::Cube, {0, 0.02f, 0}, {kTileSize, 0.04f, kTileSize}, {}, 0},
         {P::Cube, {0, 0.05f, kTileSize / 2 - 0.04f}, {kTileSize, 0.04f, 0.08f}, {}, 1},
         {P::Cube, {0, 0.05f, -kTileSize / 2 + 0.04f}, {kTileSize, 0.04f, 0.08f}, {}, 1},
         {P::Cube, {kTileSize / 2 - 0.04f, 0.05f, 0}, {0.08f, 0.04f, kTileSize}, {}, 1},
         {P::Cube, {-kTileSize / 2 + 0.04f, 0.05f, 0}, {0.08f, 0.04f, kTileSize}, {}, 1}});
    // The base's apron under its tiles.
    engine::MeshPtr apron = engine::Primitives::MakeBox({1, 1, 1});
    // White pitch markings: touch lines, the halfway line and the centre circle.
    engine::MeshPtr lines = [] {
        const float w = 0.08f;
        const float len = kPitchFar - kPitchNear - 0.6f;
        const float mid = (kPitchFar + kPitchNear) / 2;
        return CombineParts(
            "Pitch Lines",
            {{P::Cube, {-kPitchHalfWidth + 0.3f, 0, mid}, {w, 0.01f, len}, {}, 0},
             {P::Cube, {kPitchHalfWidth - 0.3f, 0, mid}, {w, 0.01f, len}, {}, 0},
             {P::Cube, {0, 0, kPitchNear + 0.3f}, {2 * kPitchHalfWidth - 0.6f, 0.01f, w}, {}, 0},
             {P::Cube, {0, 0, kPitchFar - 0.3f}, {2 * kPitchHalfWidth - 0.6f, 0.01f, w}, {}, 0},
             {P::Cube, {0, 0, kMidZ}, {2 * kPitchHalfWidth - 0.6f, 0.01f, w}, {}, 0},
             {P::Ring, {0, 0, kMidZ}, {3.6f, 1, 3.6f}, {}, 0}});
    }();
    // A crate: the box and its darker edges.
    engine::MeshPtr crate =
        CombineParts("Crate", {{P::Cube, {0, 0.45f, 0}, {1.1f, 0.9f, 0.9f}, {}, 0},
                               {P::Cube, {0, 0.45f, -0.455f}, {1.14f, 0.12f, 0.02f}, {}, 1},
                               {P::Cube, {0, 0.45f, 0.455f}, {1.14f, 0.12f, 0.02f}, {}, 1},
                               {P::Cube, {0, 0.905f, 0}, {1.12f, 0.02f, 0.92f}, {}, 1}});
    engine::MeshPtr cone =
        CombineParts("Cone", {{P::Cylinder, {0, 0.2f, 0}, {0.22f, 0.2f, 0.22f}, {}, 0},
                              {P::Cylinder, {0, 0.22f, 0}, {0.235f, 0.04f, 0.235f}, {}, 1},
                              {P::Cube, {0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, {}, 0}});
};

// The static is built at the first call and kept until exit. Its meshes are shared, so changing
// one in place would change every object drawn with it.
const ArenaShapes& Shapes() {
    static const ArenaShapes shapes;
    return shapes;
}

void BuildGround(const Builder& b, Arena& arena) {
    static const engine::TexturePtr stripes = engine::ProceduralTextures::GrassStripes();
    auto grass = engine::Material::Create("Arena Grass", glm::vec4(1));
    grass->SetMainTexture(stripes);
    grass->SetMainTextureScale({1, 5});
    auto& pitch = Place(b.Create("Pitch"), {0, 0, (kPitchFar + kPitchNear) / 2});
    pitch.GetTransform().SetLocalScale(
        {2 * kPitchHalfWidth / 10 + 0.4f, 1, (kPitchFar - kPitchNear) / 10 + 0.6f});
    auto& renderer = pitch.AddComponent<engine::MeshRenderer>(P::Plane, grass);
    renderer.castShadows = false;
    Draw(Place(b.Create("Pitch Lines"), {0, 0.005f, 0}), Shapes().lines,
         {engine::Material::Create("Pitch Lines", {1, 1, 1, 0.85f}, "Unlit")});

    auto& ground = Place(b.Create("Ground"), {0, -0.5f, (kPitchFar + kPitchNear) / 2});
    ground.Layer = MergerLayer("Ground");
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.size = {2 * kPitchHalfWidth + 4, 1, kPitchFar - kPitchNear + 4};
    arena.ground = &ground;
    // The fighters walk the ground and around the obstacles (both on the mesh's layers).
    auto& surface = ground.AddComponent<engine::NavMeshSurface>();
    surface.settings.layers = engine::LayerMask::GetMask({"Ground", "Default"});
    surface.settings.agentRadius = 0.35f;
    surface.settings.agentHeight = 1.8f;
}

ArenaTile BuildTile(engine::GameObject& base, int id, glm::vec3 at, bool facingEnemy,
                    const engine::MaterialPtr& face, const engine::MaterialPtr& rim) {
    ArenaTile tile;
    tile.id = id;
    auto& pad = Place(base.CreateChild("Tile " + std::to_string(id)), at);
    pad.Layer = MergerLayer("Board");
    auto& trigger = pad.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {kTileSize, 0.2f, kTileSize};
    trigger.center = {0, 0.1f, 0};
    Draw(pad, Shapes().pad, {face, rim});
    auto& placement = Place(pad.CreateChild("Placement"), {0, kTileTop, 0});
    // Units face the other side.
    if (!facingEnemy) placement.GetTransform().SetLocalEulerAngles({0, 180, 0});
    tile.object = &pad;
    tile.placement = &placement;
    return tile;
}

void BuildBases(const Builder& b, Arena& arena) {
    auto& player = Place(b.Create("Player Base"), {0, 0, 0});
    auto& enemy = Place(b.Create("Enemy Base"), {0, 0, 0});
    arena.playerBase = &player;
    arena.enemyBase = &enemy;

    const auto apron = [&](engine::GameObject& base, float frontZ, int rows, float towards,
                           const glm::vec4& colour) {
        const float depth = rows * kTileSpacing + 0.3f;
        auto& go = Place(base.CreateChild("Apron"),
                         {0, 0.008f, frontZ - towards * (depth / 2 - kTileSpacing / 2 - 0.15f)});
        go.GetTransform().SetLocalScale({kPlayerColumns * kTileSpacing + 0.3f, 0.01f, depth});
        Draw(go, Shapes().apron, {engine::Material::Create("Apron", colour, "Transparent")});
    };
    apron(player, kPlayerFrontZ, kPlayerRows, 1, {0.1f, 0.3f, 0.75f, 0.35f});
    apron(enemy, kEnemyFrontZ, kEnemyRows, -1, {0.75f, 0.12f, 0.1f, 0.35f});

    const auto playerFace = engine::Material::Create("Player Tile", {0.8f, 0.9f, 1.0f, 0.9f});
    const auto playerRim = engine::Material::Create("Player Tile Rim", {0.22f, 0.5f, 0.98f, 1});
    const auto enemyFace = engine::Material::Create("Enemy Tile", {1.0f, 0.86f, 0.84f, 0.9f});
    const auto enemyRim = engine::Material::Create("Enemy Tile Rim", {0.92f, 0.28f, 0.25f, 1});
    int id = 0;
    for (int row = 0; row < kPlayerRows; ++row)
        for (int col = 0; col < kPlayerColumns; ++col)
            arena.playerTiles.push_back(BuildTile(
                player, id++, {(col - 1) * kTileSpacing, 0, kPlayerFrontZ - row * kTileSpacing},
                true, playerFace, playerRim));
    id = 0;
    for (int row = 0; row < kEnemyRows; ++row)
        for (int col = 0; col < kEnemyColumns; ++col)
            arena.enemyTiles.push_back(BuildTile(
                enemy, id++, {(col - 1) * kTileSpacing, 0, kEnemyFrontZ + row * kTileSpacing},
                false, enemyFace, enemyRim));
}

void BuildObstacles(const Builder& b, Arena& arena) {
    const auto wood = engine::Material::Create("Crate", {0.78f, 0.55f, 0.3f, 1});
    const auto edge = engine::Material::Create("Crate Edge", {0.5f, 0.33f, 0.16f, 1});
    const auto orange = engine::Material::Create("Cone", {1.0f, 0.5f, 0.1f, 1});
    const auto white = engine::Material::Create("Cone Stripe", {0.97f, 0.97f, 0.97f, 1});
    const int layer = MergerLayer("Default");
    const auto obstacle = [&](const char* name, glm::vec3 at, glm::vec3 size,
                              const engine::MeshPtr& mesh, std::vector<engine::MaterialPtr> mats) {
        auto& go = Place(b.Create(name), at);
        go.Layer = layer;
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.center = {0, size.y / 2, 0};
        Draw(go, mesh, std::move(mats), true);
        arena.obstacles.push_back(&go);
    };
    obstacle("Crate L", {-2.35f, 0, kMidZ}, {1.1f, 0.9f, 0.9f}, Shapes().crate, {wood, edge});
    obstacle("Crate R", {2.35f, 0, kMidZ}, {1.1f, 0.9f, 0.9f}, Shapes().crate, {wood, edge});
    obstacle("Cone L", {-0.85f, 0, kMidZ + 1.2f}, {0.5f, 0.42f, 0.5f}, Shapes().cone,
             {orange, white});
    obstacle("Cone R", {0.85f, 0, kMidZ - 1.2f}, {0.5f, 0.42f, 0.5f}, Shapes().cone,
             {orange, white});
}

}  // namespace

// The returned Arena owns nothing: its pointers hold only while the scene's objects live, and its
// root is null when no world is given.
Arena BuildArena(engine::Scene& scene, engine::GameObject* world) {
    const Builder b{scene, world};
    Arena arena;
    arena.root = world;
    BuildGround(b, arena);
    BuildBases(b, arena);
    BuildObstacles(b, arena);
    return arena;
}

void FrameArena(engine::Camera& camera) {
    // The target is 14.4 ahead and 20 below, so the view tilts down by about 54 degrees. Position
    // and target are world coordinates, so the framing fits only while the world object stays at
    // the origin.
    camera.GetTransform().SetPosition({0, 20.0f, -12.5f});
    camera.GetTransform().LookAt({0, 0, 1.9f});
    camera.fieldOfView = 47.0f;
    camera.backgroundColor = {0.36f, 0.66f, 0.42f, 1};
}

}  // namespace content
