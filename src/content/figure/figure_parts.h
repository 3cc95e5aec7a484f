#pragma once
// What the game's figures are built from: the tic-tac-toe kickers and the merge athletes share one
// pair of legs hanging from the hips and one pair of arms from the shoulders of a 1.8 tall body,
// as named parts the animator turns ("LegL", "LegR", "ArmL", "ArmR"), and their animations pose
// those parts with the same few helpers.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {
class GameObject;
}

namespace content::figure {

// A child of `parent` placed at `at`.
engine::GameObject& Part(engine::GameObject& parent, const char* name, glm::vec3 at);
// Draws `mesh` on `go`, a material for each of its sub-meshes.
void Draw(engine::GameObject& go, const engine::MeshPtr& mesh,
          std::vector<engine::MaterialPtr> materials);

struct LimbPaint {
    engine::MaterialPtr shorts, skin, boots;
    engine::MaterialPtr sleeve, hand;
};

// The plain arm hanging from the shoulder: sleeve (sub-mesh 0) and hand (1).
const engine::MeshPtr& ArmMesh();
// Hangs the legs (shorts, shin, boot) and the arms from `body`; `arm` replaces the plain arm.
void HangLimbs(engine::GameObject& body, const LimbPaint& paint,
               const engine::MeshPtr& arm = nullptr);

glm::quat AboutX(float degrees);
glm::quat AboutZ(float degrees);
// 0 outside [a, b], 1 in its middle, smooth in between.
float Bump(float t, float a, float b);
// A pose that only turns the part.
engine::PartPose Turn(glm::quat q);

}  // namespace content::figure
