#pragma once
// The pitch of a merge level, seen from behind the player's base in portrait: the player's base of
// 3 x 4 tiles near the bottom of the screen, the enemy's base of 3 x 4 tiles at the top, the open
// ground between them where the fighters meet, and a few obstacles they walk around.
//
// Geometry (metres; the camera looks along +Z, so +X is screen right):
//  - player tiles 1.45 apart in columns x = -1.45, 0, 1.45 and rows z = -0.65 (front) back to -5;
//    enemy tiles in the same columns, rows z = 5.6 (front) to 9.95;
//  - a tile is a pad 1.3 wide whose top lies at y = 0.06, a unit stands on it facing the enemy;
//  - two crates at x = +-2.35 on the halfway line (z = 2.475) and two cones 1.2 either side of
//    it; the lanes between them stay open, so the sides always reach each other.

#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace content {

inline constexpr int kPlayerColumns = 3;
inline constexpr int kPlayerRows = 4;
inline constexpr int kEnemyColumns = 3;
inline constexpr int kEnemyRows = 4;
inline constexpr float kTileSpacing = 1.45f;
inline constexpr float kTileSize = 1.3f;
inline constexpr float kTileTop = 0.06f;

struct ArenaTile {
    engine::GameObject* object = nullptr;     // the pad; its trigger is the drop target
    engine::GameObject* placement = nullptr;  // where a unit stands
    int id = 0;
};

struct Arena {
    engine::GameObject* root = nullptr;
    engine::GameObject* playerBase = nullptr;
    engine::GameObject* enemyBase = nullptr;
    // In spawn order: the player's front row first, left to right, then the rows behind it.
    std::vector<ArenaTile> playerTiles;
    std::vector<ArenaTile> enemyTiles;
    std::vector<engine::GameObject*> obstacles;
    engine::GameObject* ground = nullptr;
};

// Builds the pitch under `world` (or as scene roots when none).
Arena BuildArena(engine::Scene& scene, engine::GameObject* world);

// Frames the arena for a portrait screen: the whole pitch between the HUD and the buttons.
void FrameArena(engine::Camera& camera);

}  // namespace content
