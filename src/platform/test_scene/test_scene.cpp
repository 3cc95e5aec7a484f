#include "platform/test_scene/test_scene.h"

#include "platform/anim/animator.h"
#include "platform/anim/primitive_character.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/directional_light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_burst.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/text_mesh_3d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

using L = RenderTestLayout;

// A rectangle spanning `frac` of its parent (fractions of the screen on the canvas).
RectTransform& Span(GameObject& parent, const char* name, const glm::vec4& frac,
                    glm::vec2 offset = glm::vec2(0)) {
    RectTransform& rt = RectTransform::CreateChild(parent, name);
    rt.Set({frac.x, frac.y}, {frac.z, frac.w}, {0.5f, 0.5f}, offset, {0, 0});
    return rt;
}

// The screen layer, built from the UI widgets: a title, a framed picture and a button.
void BuildOverlay(Scene& scene) {
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();

    for (int layer = 0; layer < 2; ++layer) {
        const bool shadow = layer == 0;
        RectTransform& rt = Span(canvasObject, shadow ? "TitleShadow" : "Title", L::titleRect,
                                 shadow ? glm::vec2(5, -7) : glm::vec2(0));
        auto& title = rt.GetGameObject().AddComponent<Text>("MZ FOOTBALL");
        title.bold = true;
        title.fontSize = 150;
        title.bestFit = true;
        title.color = shadow ? glm::vec4(0.05f, 0.12f, 0.25f, 0.5f) : L::titleColor;
    }

    const glm::vec4 img = L::imageRect;
    const float pad = 0.012f;
    auto& frame = Span(canvasObject, "PictureFrame",
                       {img.x - pad, img.y - pad * 0.5625f, img.z + pad, img.w + pad * 0.5625f})
                      .GetGameObject()
                      .AddComponent<Image>();
    frame.SetSprite(Sprites::RoundedPanel(), Sprites::PanelBorder());
    frame.borderScale = 0.4f;
    auto& picture = Span(canvasObject, "Picture", img).GetGameObject().AddComponent<Image>();
    picture.sprite = ProceduralTextures::BallPattern(128, 64);

    const glm::vec4 b = L::buttonRect;
    RectTransform& buttonRect = Span(canvasObject, "PlayButton", b);
    GameObject& buttonObject = buttonRect.GetGameObject();
    auto& face = buttonObject.AddComponent<Image>();
    face.SetSprite(Sprites::Pill(), Sprites::PillBorder());
    face.borderScale = (b.w - b.y) * 1920.0f * 0.5f / Sprites::kPillRadius;
    face.color = L::buttonColor;
    buttonObject.AddComponent<Button>();
    RectTransform& labelRect = RectTransform::CreateChild(buttonObject, "Label");
    labelRect.Stretch(0);
    auto& label = labelRect.GetGameObject().AddComponent<Text>("PLAY");
    label.bold = true;
    label.fontSize = 72;
    label.color = {1, 1, 1, 1};
}

GameObject& Shape(Scene& scene, const char* name, PrimitiveType type, glm::vec3 at, glm::vec3 scale,
                  MaterialPtr material, glm::vec3 euler = glm::vec3(0)) {
    GameObject& go = scene.CreateObject(name);
    go.GetTransform().SetLocalPosition(at);
    go.GetTransform().SetLocalScale(scale);
    go.GetTransform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshRenderer>(type, std::move(material));
    return go;
}

}  // namespace

void BuildRenderTestScene(Scene& scene) {
    // Camera behind the near goal line, looking down the pitch.
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.Tag = "MainCamera";
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.backgroundColor = {0.55f, 0.78f, 0.96f, 1};
    cam.GetTransform().SetPosition({0, 6.4f, -9.2f});
    cam.GetTransform().LookAt({0, 0, 1.6f});

    GameObject& sun = scene.CreateObject("Sun");
    sun.AddComponent<DirectionalLight>();
    sun.GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(0.5f, -1.0f, 0.3f))));

    // Pitch: mowing stripes across its length, white markings.
    auto grass = Material::Create("Grass");
    grass->SetMainTexture(ProceduralTextures::GrassStripes());
    grass->SetMainTextureScale({1, 6});
    Shape(scene, "Pitch", PrimitiveType::Plane, {0, 0, 2}, {1.4f, 1, 2.6f}, grass);
    auto chalk = Material::Create("Chalk", {0.96f, 0.98f, 0.96f, 1});
    for (float x : {-6.4f, 6.4f})
        Shape(scene, "Sideline", PrimitiveType::Cube, {x, 0.005f, 2}, {0.12f, 0.01f, 25}, chalk);
    Shape(scene, "Halfway", PrimitiveType::Cube, {0, 0.005f, 11}, {12.8f, 0.01f, 0.12f}, chalk);
    {
        GameObject& circle = scene.CreateObject("CentreCircle");
        circle.GetTransform().SetLocalPosition({0, 0.006f, 11});
        auto& r = circle.AddComponent<MeshRenderer>();
        r.SetMesh(Primitives::MakeRing(2.9f, 3.02f, 72));
        r.SetSharedMaterial(chalk);
    }

    // The board: nine see-through tiles, one of them selected (outlined).
    auto tile = Material::Create("Tile", {1, 1, 1, 0.28f}, "Transparent");
    auto cross = Material::Create("Cross", {0.93f, 0.25f, 0.28f, 1});
    auto nought = Material::Create("Nought", {0.2f, 0.5f, 0.98f, 1});
    nought->SetColor(Shader::EmissionColorId(), {0.05f, 0.12f, 0.3f, 1});
    nought->EnableKeyword("_EmissionEnabled");
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const glm::vec3 at{(col - 1) * 1.7f, 0.04f, 3.0f + row * 1.7f};
            GameObject& t =
                Shape(scene, "Tile", PrimitiveType::Cube, at, {1.5f, 0.06f, 1.5f}, tile);
            if (row == 0 && col == 2) t.AddComponent<Outline>().color = {1.0f, 0.9f, 0.25f, 1};
            if (row == col)
                Shape(scene, "O", PrimitiveType::Torus, at + glm::vec3(0, 0.12f, 0),
                      glm::vec3(1.5f), nought);
            if (row == 2 && col == 0)
                for (float a : {45.0f, -45.0f})
                    Shape(scene, "X", PrimitiveType::Cube, at + glm::vec3(0, 0.12f, 0),
                          {1.1f, 0.14f, 0.2f}, cross, {0, a, 0});
        }
    {
        GameObject& line = scene.CreateObject("WinningLine");
        auto& lr = line.AddComponent<LineRenderer>();
        lr.SetSharedMaterial(Material::Create("LineGlow", {1.0f, 0.85f, 0.2f, 1}, "Unlit"));
        lr.startWidth = lr.endWidth = 0.22f;
        lr.SetPositions({{-2.2f, 0.35f, 2.5f}, {0, 0.35f, 4.7f}, {2.2f, 0.35f, 6.9f}});
    }

    // Ball, a crate and a standing ring.
    auto leather = Material::Create("Ball");
    leather->SetMainTexture(ProceduralTextures::BallPattern());
    Shape(scene, "Ball", PrimitiveType::Sphere, L::ballPosition, glm::vec3(L::ballDiameter),
          leather, {10, 30, 0});
    Shape(scene, "Crate", PrimitiveType::Cube, {-2.7f, 0.5f, -0.2f}, glm::vec3(1.0f),
          Material::Create("Crate", {0.95f, 0.55f, 0.25f, 1}), {0, 28, 0});
    {
        auto gold = Material::Create("Gold", {1.0f, 0.78f, 0.25f, 1});
        gold->SetColor(Shader::EmissionColorId(), {0.2f, 0.12f, 0.0f, 1});
        gold->EnableKeyword("_EmissionEnabled");
        Shape(scene, "Ring", PrimitiveType::Torus, {2.5f, 1.05f, 0.2f}, glm::vec3(1.7f), gold,
              {-90, -20, 0});
        Shape(scene, "Post", PrimitiveType::Cylinder, {2.5f, 0.15f, 0.2f}, {0.3f, 0.15f, 0.3f},
              Material::Create("Post", {0.9f, 0.9f, 0.92f, 1}));
    }

    // Players: ours in blue near the ball, the opponent in red celebrating at the far end.
    {
        GameObject& player = scene.CreateObject("Player");
        player.GetTransform().SetLocalPosition({-1.0f, 0, -2.3f});
        player.GetTransform().SetLocalEulerAngles({0, 25, 0});
        PrimitiveCharacter::Build(player);
        GameObject& rival = scene.CreateObject("Opponent");
        rival.GetTransform().SetLocalPosition({2.3f, 0, 10.5f});
        rival.GetTransform().SetLocalEulerAngles({0, 200, 0});
        CharacterLook red;
        red.shirt = {0.92f, 0.22f, 0.22f, 1};
        red.shorts = {0.15f, 0.15f, 0.2f, 1};
        PrimitiveCharacter::Build(rival, red).defaultState = "Victory";
        GameObject& confetti = rival.CreateChild("Confetti");
        confetti.GetTransform().SetLocalPosition({0, 2.4f, 0});
        auto& burst = confetti.AddComponent<ParticleBurst>();
        burst.playOnEnable = true;
        burst.count = 40;
        burst.spreadAngle = 70;
        burst.startSize = 0.3f;
        burst.endSize = 0.14f;
        burst.endColor.a = 0.6f;
        burst.palette = {{1.0f, 0.85f, 0.2f, 1},
                         {0.3f, 0.8f, 1.0f, 1},
                         {1.0f, 0.4f, 0.6f, 1},
                         {0.6f, 1.0f, 0.4f, 1}};
    }

    // A sign over the far end of the board.
    {
        GameObject& sign = scene.CreateObject("TurnText");
        sign.GetTransform().SetLocalPosition({-0.9f, 2.2f, 8.4f});
        sign.GetTransform().SetLocalEulerAngles({25, 0, 0});
        auto& text = sign.AddComponent<TextMesh3D>("YOUR TURN");
        text.lineHeight = 0.75f;
        text.color = {1, 1, 1, 1};
    }

    BuildOverlay(scene);
}

}  // namespace engine
