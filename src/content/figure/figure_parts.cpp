#include "content/figure/figure_parts.h"

#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "content/common/mesh_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace content::figure {

namespace {

using P = engine::PrimitiveType;

// Hangs from the hip: shorts, shin, boot.
const engine::MeshPtr& LegMesh() {
    // Built on the first call and shared by later figures. With a cube of unit size the boot's
    // underside lies at -0.82 - 0.04 = -0.86, which matches the hip height in HangLimbs, so the
    // sole meets the body's origin.
    static const engine::MeshPtr leg =
        CombineParts("Figure Leg", {{P::Cylinder, {0, -0.22f, 0}, {0.16f, 0.22f, 0.16f}, {}, 0},
                                    {P::Cylinder, {0, -0.6f, 0}, {0.12f, 0.2f, 0.12f}, {}, 1},
                                    {P::Cube, {0, -0.82f, 0.05f}, {0.13f, 0.08f, 0.26f}, {}, 2}});
    return leg;
}

}  // namespace

engine::GameObject& Part(engine::GameObject& parent, const char* name, glm::vec3 at) {
    engine::GameObject& go = parent.CreateChild(name);
    go.GetTransform().SetLocalPosition(at);
    return go;
}

void Draw(engine::GameObject& go, const engine::MeshPtr& mesh,
          std::vector<engine::MaterialPtr> materials) {
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterials(std::move(materials));
}

const engine::MeshPtr& ArmMesh() {
    static const engine::MeshPtr arm =
        CombineParts("Figure Arm", {{P::Capsule, {0, -0.26f, 0}, {0.11f, 0.26f, 0.11f}, {}, 0},
                                    {P::Sphere, {0, -0.55f, 0}, glm::vec3(0.1f), {}, 1}});
    return arm;
}

void HangLimbs(engine::GameObject& body, const LimbPaint& paint, const engine::MeshPtr& arm) {
    // Limbs hang from pivots at the hips and shoulders, so turning a pivot swings the limb.
    for (const auto& [name, x] : {std::pair{"LegL", -0.12f}, std::pair{"LegR", 0.12f}})
        Draw(Part(body, name, {x, 0.86f, 0}), LegMesh(), {paint.shorts, paint.skin, paint.boots});
    // A null `arm` picks the plain one. A replacement needs its sleeve as sub-mesh 0 and its hand
    // as 1 to get the right materials.
    for (const auto& [name, x] : {std::pair{"ArmL", -0.28f}, std::pair{"ArmR", 0.28f}})
        Draw(Part(body, name, {x, 1.42f, 0}), arm ? arm : ArmMesh(), {paint.sleeve, paint.hand});
}

glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

float Bump(float t, float a, float b) {
    // Also catches a == b, where the division below would be by zero. Inside the span, Bump(0.25,
    // 0, 1) is sin(pi / 4), about 0.71.
    if (t <= a || t >= b) return 0.0f;
    return std::sin((t - a) / (b - a) * glm::pi<float>());
}

engine::PartPose Turn(glm::quat q) {
    engine::PartPose p;
    p.rotation = q;
    return p;
}

}  // namespace content::figure
