#include "content/merger/unit_look.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/text_mesh_3d.h"

namespace content {

namespace {

// Indexed by level minus one. The clamps to 1..8 in this file match this length, so adding a
// colour means changing them too.
constexpr std::array<glm::vec4, 8> kLevelColours{{
    {0.36f, 0.82f, 0.34f, 1},  // 1 green
    {0.20f, 0.62f, 1.00f, 1},  // 2 blue
    {0.64f, 0.40f, 0.96f, 1},  // 3 purple
    {1.00f, 0.58f, 0.12f, 1},  // 4 orange
    {0.96f, 0.32f, 0.62f, 1},  // 5 pink
    {1.00f, 0.84f, 0.18f, 1},  // 6 gold
    {0.12f, 0.84f, 0.82f, 1},  // 7 teal
    {0.24f, 0.24f, 0.30f, 1},  // 8 black
}};

// One badge face per level and one material per side's ring: shared by every unit. The badge is
// a thin coin turned to the screen, drawn unlit so it reads the same everywhere on the pitch.
const engine::MaterialPtr& BadgeFace(int level) {
    // Each face is made on first use and kept for the run. Levels outside 1..8 share the nearest
    // end's material.
    static std::array<engine::MaterialPtr, kLevelColours.size()> faces;
    const auto i = static_cast<std::size_t>(std::clamp(level, 1, 8) - 1);
    if (!faces[i]) faces[i] = engine::Material::Create("Badge", LevelColour(level), "Unlit");
    return faces[i];
}

const engine::MaterialPtr& BadgeRim() {
    static const engine::MaterialPtr rim =
        engine::Material::Create("Badge Rim", {1, 1, 1, 1}, "Unlit");
    return rim;
}

const engine::MeshPtr& Coin() {
    static const engine::MeshPtr coin = engine::Primitives::MakeCylinder(0.5f, 0.04f, 28);
    return coin;
}

// Both materials are made on the first call, whichever side asks. Being shared, a change to one
// would show on every ring of that side.
const engine::MaterialPtr& Ring(Side side) {
    static const engine::MaterialPtr player =
        engine::Material::Create("Player Ring", SideColour(Side::Player), "Unlit");
    static const engine::MaterialPtr enemy =
        engine::Material::Create("Enemy Ring", SideColour(Side::Enemy), "Unlit");
    return side == Side::Player ? player : enemy;
}

// For flat markings such as the ring, which should not throw a shadow of their own.
engine::MeshRenderer& Flat(engine::GameObject& go, engine::PrimitiveType shape,
                           const engine::MaterialPtr& material) {
    auto& r = go.AddComponent<engine::MeshRenderer>(shape, material);
    r.castShadows = false;
    return r;
}

}  // namespace

glm::vec4 LevelColour(int level) {
    return kLevelColours[static_cast<std::size_t>(std::clamp(level, 1, 8) - 1)];
}

glm::vec4 SideColour(Side side) {
    return side == Side::Player ? glm::vec4(0.15f, 0.42f, 0.98f, 1)
                                : glm::vec4(0.92f, 0.18f, 0.15f, 1);
}

TeamKit KitOf(Side side) {
    if (side == Side::Player)
        return {SideColour(side), {0.96f, 0.96f, 0.98f, 1}, {0.12f, 0.36f, 0.92f, 1}};
    return {SideColour(side), {0.16f, 0.16f, 0.2f, 1}, {0.84f, 0.1f, 0.1f, 1}};
}

float LevelScale(int level) {
    return 0.62f + 0.09f * static_cast<float>(std::clamp(level, 1, 8) - 1);
}

AthleteBody BuildAthlete(engine::GameObject& root, SportKit sport, int level, Side side) {
    AthleteBody body;
    const float scale = LevelScale(level);
    body.height = 1.9f * scale;

    auto& ring = root.CreateChild("Ring");
    ring.GetTransform().SetLocalPosition({0, 0.012f, 0});
    ring.GetTransform().SetLocalScale(glm::vec3(1.05f + 0.6f * scale));
    Flat(ring, engine::PrimitiveType::Ring, Ring(side));
    body.ring = &ring;

    auto& model = root.CreateChild("Model");
    body.model = &model;
    auto& figure = model.CreateChild("Figure");
    figure.GetTransform().SetLocalScale(glm::vec3(scale));
    FigureLook look;
    look.sport = sport;
    const TeamKit kit = KitOf(side);
    look.shirt = kit.shirt;
    look.shorts = kit.shorts;
    look.gloves = kit.gloves;
    look.headband = LevelColour(level);
    body.animator = &BuildSportFigure(figure, look);
    body.figure = &figure;
    // One soft shadow under the whole figure.
    auto& shadow = figure.AddComponent<engine::ContactShadow>();
    shadow.radius = 0.5f;
    shadow.strength = 0.45f;

    // The badge floats over the head; a white rim behind a disc in the level's colour.
    auto& badge = model.CreateChild("Badge");
    badge.GetTransform().SetLocalPosition({0, body.height + 0.32f, 0});
    badge.AddComponent<FacingCamera>();
    // The coin's axis points at the screen: the rim a little larger and further back.
    for (const auto& [name, size, depth, material] :
         {std::tuple{"Rim", 0.58f, 0.03f, BadgeRim()},
          std::tuple{"Disc", 0.48f, 0.0f, BadgeFace(level)}}) {
        auto& coin = badge.CreateChild(name);
        coin.GetTransform().SetLocalPosition({0, 0, depth});
        coin.GetTransform().SetLocalEulerAngles({90, 0, 0});
        coin.GetTransform().SetLocalScale(glm::vec3(size, 1, size));
        auto& r = coin.AddComponent<engine::MeshRenderer>();
        r.SetMesh(Coin());
        r.SetSharedMaterial(material);
        r.castShadows = false;
    }
    auto& number = badge.CreateChild("Level");
    number.GetTransform().SetLocalPosition({0, 0.0f, -0.03f});
    auto& text = number.AddComponent<engine::TextMesh3D>(std::to_string(level));
    text.lineHeight = 0.36f;
    text.color = {1, 1, 1, 1};
    text.castShadows = false;
    body.badge = &badge;
    return body;
}

void FacingCamera::OnStart() {
    _camera = engine::Camera::Main();
    // Faces the camera at once rather than showing the built turn until the next update.
    OnUpdate();
}

void FacingCamera::OnUpdate() {
    if (!_camera) _camera = engine::Camera::Main();
    engine::Camera* camera = _camera.Get();
    if (!camera) return;
    engine::Transform& self = GetTransform();
    const glm::quat parent = self.Parent() ? self.Parent()->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::quat view = camera->GetTransform().Rotation();
    if (parent == _parentTurn && view == _cameraTurn) return;
    _parentTurn = parent;
    _cameraTurn = view;
    // As SetRotation(view), with the parent's turn already at hand.
    self.SetLocalRotation(self.Parent() ? glm::inverse(parent) * view : view);
}

}  // namespace content
