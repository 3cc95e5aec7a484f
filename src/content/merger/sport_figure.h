#pragma once
// The merge mode's athletes, built from primitives: the same figure stands on a board tile as a
// unit and walks onto the pitch as its fighter. Its sport shows in its kit (a footballer dribbles
// a ball at his feet, a boxer wears big gloves, a basketball player bounces a ball in his right
// hand); its side shows in its kit (shirt, shorts and gloves in the team's colours); its level in
// its size and headband.
//
// Parts the animations turn: "Body" (pivot at the feet: turning it tips the whole figure over),
// "LegL", "LegR" (hip pivots), "ArmL", "ArmR" (shoulder pivots) and "Prop" (the ball, when the
// sport has one). States: "Idle", "Walk", "Attack" (the sport's strike, back to "Idle" when done),
// "Fall" (holds lying on the ground) and "Cheer".

#include <glm/glm.hpp>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace content {

enum class SportKit { Football, Punching, BasketBall };

struct FigureLook {
    SportKit sport = SportKit::Football;
    glm::vec4 shirt{0.3f, 0.8f, 0.4f, 1};
    glm::vec4 shorts{0.95f, 0.95f, 0.97f, 1};
    glm::vec4 headband{0.95f, 0.95f, 0.97f, 1};
    // A boxer's gloves.
    glm::vec4 gloves{0.86f, 0.12f, 0.12f, 1};
    glm::vec4 skin{0.93f, 0.75f, 0.6f, 1};
};

// How long the sport's strike takes, and when in it the blow lands (seconds): the fighters' rhythm
// lands their blows at these moments.
struct StrikeTiming {
    float length;
    float impact;
};
StrikeTiming Strike(SportKit sport);

// Fills `root` (feet on its origin, facing +Z, 1.8 tall at scale 1) and returns its animator.
engine::Animator& BuildSportFigure(engine::GameObject& root, const FigureLook& look);
// Draws the sport's ball (none for boxing) on `go`, centred on it, at the figure's scale 1.
void DrawSportBall(engine::GameObject& go, SportKit sport);

}  // namespace content
