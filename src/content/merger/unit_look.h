#pragma once
// How a merge unit shows its side and its level at a glance, on the board and in the fight: the
// side in its team's kit (the player's in blue shirts and white shorts, the enemy's in red shirts
// and dark shorts, boxers' gloves to match) and a ring in the team's colour at its feet; the level
// in a figure that grows with it, a round badge over the head in the level's colour with the
// level's number, and a headband of that colour.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/merger/sport_figure.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class TextMesh3D;
}  // namespace engine

namespace content {

enum class Side { Player, Enemy };

glm::vec4 LevelColour(int level);
// The team's colour: its shirts, its rings, its health bars and the numbers of the blows it takes.
glm::vec4 SideColour(Side side);

struct TeamKit {
    glm::vec4 shirt, shorts, gloves;
};
TeamKit KitOf(Side side);
// The figure's scale at a level (1 = 1.8 tall).
float LevelScale(int level);

// The parts of a built unit or fighter body.
struct AthleteBody {
    // Holds the figure and the badge: lifting it lifts both, the ring stays on the ground.
    engine::GameObject* model = nullptr;
    engine::GameObject* figure = nullptr;  // scaled by level; the animator is on it
    engine::Animator* animator = nullptr;
    engine::GameObject* badge = nullptr;
    engine::GameObject* ring = nullptr;
    float height = 0;  // top of the head above the root
};

// Fills `root` with the figure of `sport` at `level` for `side`, its ring and its badge.
AthleteBody BuildAthlete(engine::GameObject& root, SportKit sport, int level, Side side);

// Keeps its object turned like the main camera, so a flat badge or text always faces the screen
// upright.
class FacingCamera : public engine::Component {
  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Ref<engine::Camera> _camera;
    // The parent's turn when last faced: a standing figure's badge needs no new turn.
    glm::quat _parentTurn{0, 0, 0, 0};
    glm::quat _cameraTurn{0, 0, 0, 0};
};

}  // namespace content
