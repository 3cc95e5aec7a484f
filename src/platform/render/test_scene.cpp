#include "platform/render/test_scene.h"

#include "platform/anim/animator.h"
#include "platform/anim/primitive_character.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/directional_light.h"
#include "platform/render/font_atlas.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_burst.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_system.h"
#include "platform/render/text_mesh_3d.h"

namespace engine {

namespace {

using L = RenderTestLayout;

// Screen text through the font atlas: one quad per glyph, baseline at `pen`.
void AddText(UiDrawList& list, const FontAtlas& font, std::string_view text, glm::vec2 pen,
             float pixelHeight, const glm::vec4& color) {
    const float scale = pixelHeight / font.LineHeight();
    const Texture* atlas = font.GetTexture().get();
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& g = font.Find(FontAtlas::NextCodePoint(text, i));
        if (g.boxMax.x > g.boxMin.x) {
            UiQuad q;
            const glm::vec2 a = pen + g.boxMin * scale, b = pen + g.boxMax * scale;
            q.corners[0] = {a.x, a.y};
            q.corners[1] = {b.x, a.y};
            q.corners[2] = {b.x, b.y};
            q.corners[3] = {a.x, b.y};
            q.uv[0] = {g.uvMin.x, g.uvMax.y};
            q.uv[1] = {g.uvMax.x, g.uvMax.y};
            q.uv[2] = {g.uvMax.x, g.uvMin.y};
            q.uv[3] = {g.uvMin.x, g.uvMin.y};
            q.color = color;
            q.texture = atlas;
            list.Add(q);
        }
        pen.x += g.advance * scale;
    }
}

// Text centred in a box, as large as fits its height and width.
void AddCentredText(UiDrawList& list, const FontAtlas& font, std::string_view text, glm::vec4 box,
                    const glm::vec4& color, const glm::vec4& shadow) {
    const float boxW = box.z - box.x, boxH = box.w - box.y;
    float px = boxH;
    const float width = font.MeasureWidth(text) * px / font.LineHeight();
    if (width > boxW) px *= boxW / width;
    const float w = font.MeasureWidth(text) * px / font.LineHeight();
    const float scale = px / font.LineHeight();
    const float capHeight = font.Ascent() * scale * 0.72f;
    const glm::vec2 pen{box.x + (boxW - w) * 0.5f, box.y + (boxH - capHeight) * 0.5f};
    if (shadow.a > 0)
        AddText(list, font, text, pen + glm::vec2(px * 0.04f, -px * 0.05f), px, shadow);
    AddText(list, font, text, pen, px, color);
}

glm::vec4 ToPixels(const glm::vec4& frac, glm::vec2 screen) {
    return {frac.x * screen.x, frac.y * screen.y, frac.z * screen.x, frac.w * screen.y};
}

// The screen layer of the test scene: title, an image and a button, drawn over the 3D pass.
class RenderTestOverlay : public Component {
  protected:
    void OnEnable() override {
        _badge = ProceduralTextures::BallPattern(128, 64);
        Engine::Current().GetSystem<RenderSystem>().AddOverlay(
            this, [this](UiDrawList& list) { Fill(list); });
    }
    void OnDisable() override {
        if (Engine::HasCurrent()) Engine::Current().GetSystem<RenderSystem>().RemoveOverlay(this);
    }

  private:
    void Fill(UiDrawList& list) {
        const glm::vec2 screen = Screen::Size();
        const FontAtlas* font = FontAtlas::Default().get();

        // Title.
        const glm::vec4 title = ToPixels(L::titleRect, screen);
        if (font)
            AddCentredText(list, *font, "MZ FOOTBALL", title, L::titleColor,
                           {0.05f, 0.12f, 0.25f, 0.55f});

        // Image: a framed picture of the ball.
        const glm::vec4 img = ToPixels(L::imageRect, screen);
        const float frame = screen.x * 0.008f;
        list.AddRect({img.x - frame, img.y - frame}, {img.z + frame, img.w + frame},
                     {1, 1, 1, 0.95f});
        list.AddRect({img.x, img.y}, {img.z, img.w}, {1, 1, 1, 1}, _badge.get());

        // Button: shadow, rim, face, label.
        const glm::vec4 b = ToPixels(L::buttonRect, screen);
        const float rim = screen.x * 0.008f;
        list.AddRect({b.x + rim, b.y - rim * 1.5f}, {b.z + rim, b.w - rim * 1.5f},
                     {0, 0, 0, 0.25f});
        list.AddRect({b.x - rim, b.y - rim}, {b.z + rim, b.w + rim}, {0.75f, 0.32f, 0.05f, 1});
        list.AddRect({b.x, b.y}, {b.z, b.w}, L::buttonColor);
        list.AddRect({b.x, (b.y + b.w) * 0.5f}, {b.z, b.w}, {1, 1, 1, 0.12f});
        if (font) {
            const float padX = (b.z - b.x) * 0.3f, padY = (b.w - b.y) * 0.22f;
            AddCentredText(list, *font, "PLAY", {b.x + padX, b.y + padY, b.z - padX, b.w - padY},
                           {1, 1, 1, 1}, {0, 0, 0, 0});
        }
    }

    TexturePtr _badge;
};

// Creates one object with its local transform and a mesh renderer. It returns the object so the
// caller can add more to it, as the selected tile does with its outline.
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

    scene.CreateObject("Overlay").AddComponent<RenderTestOverlay>();
}

}  // namespace engine
