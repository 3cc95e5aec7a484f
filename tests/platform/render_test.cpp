#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/character_animations.h"
#include "platform/anim/primitive_character.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_burst.h"
#include "platform/render/render_system.h"
#include "platform/render/text_mesh_3d.h"
#include "platform/test_scene/test_scene.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Base fixture for the tests here, AnimatorTest included. The helpers create objects in the
// harness's engine, and DrawOf turns a renderer into the draw prepared for it, which lets material
// and outline checks run without a GL context.
class RenderTest : public mztest::EngineTest {
  protected:
    RenderSystem& Render() { return harness.GetEngine().GetSystem<RenderSystem>(); }

    // A camera at (0, 2, -6) looking at the origin.
    Camera& AddCamera() {
        GameObject& go = harness.CreateObject("Main Camera");
        go.Tag = "MainCamera";
        go.GetTransform().SetPosition({0, 2, -6});
        // LookAt comes after SetPosition because the direction to the origin depends on where the
        // camera stands.
        go.GetTransform().LookAt({0, 0, 0});
        return go.AddComponent<Camera>();
    }

    MeshRenderer& AddShape(const char* name, PrimitiveType type, MaterialPtr material,
                           glm::vec3 at = glm::vec3(0)) {
        GameObject& go = harness.CreateObject(name);
        go.GetTransform().SetPosition(at);
        return go.AddComponent<MeshRenderer>(type, std::move(material));
    }

    // The prepared draw of a renderer's first slot (the test scenes draw one mesh each).
    const DrawItem* DrawOf(const MeshRenderer& r) {
        // Prepares the frame anew, so changes made since the last engine frame show up without
        // running one. A draw is recognised by mesh and exact model matrix, so two renderers of
        // the same primitive must stand at different places, such as x = -1 and x = 1. The result
        // is null when no draw matches, and otherwise points into the frame's own lists.
        Render().PrepareFrame();
        const glm::mat4 model = r.GetTransform().LocalToWorldMatrix();
        for (const auto* list : {&Render().Frame().opaque, &Render().Frame().transparent})
            for (const DrawItem& d : *list)
                if (d.mesh == r.GetMesh().get() && d.model == model) return &d;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// The picture

struct Rgb {
    int r, g, b;
};

// A picture read back from the renderer, four bytes per pixel with the top row first, while its
// methods take screen coordinates that start at the bottom left.
class Picture {
  public:
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    // Pixel at a screen point (bottom-left origin).
    Rgb At(int x, int y) const {
        // Flips y to find the row. In a 540 x 960 picture, At(0, 0) reads row 959, which starts at
        // byte 959 * 540 * 4 = 2071440. There is no bounds check, so x and y must lie inside the
        // picture.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtFraction(float fx, float fy) const {
        // Fractions must stay below 1: a fraction of 1.0 gives x = width, one past the last
        // column.
        return At(static_cast<int>(fx * width), static_cast<int>(fy * height));
    }
    // Pixels inside a box of screen fractions (x0, y0, x1, y1) that pass `test`.
    template <class F>
    int Count(glm::vec4 box, F&& test) const {
        // The upper edges are excluded, so boxes that share an edge do not count a pixel twice.
        // Nothing is clamped, so the box must lie within the screen.
        int n = 0;
        for (int y = static_cast<int>(box.y * height); y < static_cast<int>(box.w * height); ++y)
            for (int x = static_cast<int>(box.x * width); x < static_cast<int>(box.z * width); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
};

// Compares 8-bit channels with a 0..1 colour scaled by 255 and truncated, so 0.5 becomes 127. Each
// channel must be within the tolerance by itself, the limit included, and alpha is ignored.
bool Near(Rgb c, glm::vec4 want, int tolerance) {
    return std::abs(c.r - static_cast<int>(want.r * 255)) <= tolerance &&
           std::abs(c.g - static_cast<int>(want.g * 255)) <= tolerance &&
           std::abs(c.b - static_cast<int>(want.b * 255)) <= tolerance;
}

TEST_F(RenderTest, ScreenshotOfTheTestSceneShowsPitchBallTextButtonAndImage) {
    // A machine without a usable GL context skips this test instead of failing it, and the reason
    // is printed as well.
    if (!Render().OpenWindow(540, 960, "render test", true)) {
        std::printf("no GL context can be made here: %s\n", Render().LastError().c_str());
        GTEST_SKIP() << "no GL context: " << Render().LastError();
    }
    harness.LoadScene("RenderTest", BuildRenderTestScene);
    harness.Frames(10);

    const mztest::TempDir dir;
    const auto path = dir.Path() / "shot.png";
    ASSERT_TRUE(Render().SaveScreenshot(path.string())) << Render().LastError();
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file starts with a non-letter byte followed by the letters "PNG", hence the offset of
    // 1. The array starts zeroed, so a failed read compares unequal instead of looking at garbage.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(path);
    // A folder that does not exist: an error line, no file, the run goes on.
    const auto missing = dir.Path() / "no_such_folder" / "shot.png";
    EXPECT_FALSE(Render().SaveScreenshot(missing.string()));
    EXPECT_TRUE(harness.Log().ContainsError("Screenshot not written"));
    EXPECT_FALSE(std::filesystem::exists(missing));

    Picture pic;
    ASSERT_TRUE(Render().ReadPixels(pic.rgba, pic.width, pic.height));
    ASSERT_EQ(pic.width, Screen::Width());
    ASSERT_EQ(pic.height, Screen::Height());

    // Sky at the top, grass (green well above red and blue) on the open pitch near the bottom.
    const Rgb sky = pic.AtFraction(0.5f, 0.985f);
    // Colours are compared by channel differences, not exact values, so lighting and driver
    // differences do not break the test.
    EXPECT_GT(sky.b, sky.r + 40) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    const Rgb grass = pic.AtFraction(0.85f, 0.25f);
    EXPECT_GT(grass.g, grass.r + 40) << "grass " << grass.r << "," << grass.g << "," << grass.b;
    EXPECT_GT(grass.g, grass.b + 40);

    // The ball: white panels and dark patches around its projected centre.
    const glm::vec3 ball = Camera::Main()->WorldToScreenPoint(RenderTestLayout::ballPosition);
    // The view is 2 * z * tan(fov / 2) high at the ball's depth, which turns the diameter into
    // pixels; 0.25 of that is half the box's side. With a 60 degree view, z = 10, diameter 1 and
    // height 960, the ball is about 83 pixels wide and half is about 21. The box's corners lie
    // 0.35 diameters from the centre, inside the 0.5 radius, so no background is counted.
    const float half = 0.25f * RenderTestLayout::ballDiameter * static_cast<float>(pic.height) /
                       (2.0f * ball.z * std::tan(glm::radians(Camera::Main()->fieldOfView) * 0.5f));
    // The ball's centre is in pixels, while Count takes fractions, so each side is divided by the
    // picture's size.
    const glm::vec4 around{(ball.x - half) / pic.width, (ball.y - half) / pic.height,
                           (ball.x + half) / pic.width, (ball.y + half) / pic.height};
    EXPECT_GT(pic.Count(around, [](Rgb c) { return c.r > 185 && c.g > 185 && c.b > 185; }), 10);
    EXPECT_GT(pic.Count(around, [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; }), 10);

    // The overlay: the button's face, the title's letters, the framed image.
    const glm::vec4 button = RenderTestLayout::buttonRect;
    // Samples just inside the left edge, a quarter of the way up: for y = 0.1 and w = 0.2 the
    // height is (0.3 + 0.2) / 4 = 0.125.
    EXPECT_TRUE(Near(pic.AtFraction(button.x + 0.02f, (button.y * 3 + button.w) / 4),
                     RenderTestLayout::buttonColor, 24));
    const int titlePixels = pic.Count(RenderTestLayout::titleRect, [](Rgb c) {
        return Near(c, RenderTestLayout::titleColor, 40);
    });
    const glm::vec4 t = RenderTestLayout::titleRect;
    // The rectangle's area in pixels, so the two limits below scale with the picture's size:
    // between a tenth and seven tenths of it must have the title's colour.
    const int titleArea = static_cast<int>((t.z - t.x) * pic.width * (t.w - t.y) * pic.height);
    EXPECT_GT(titlePixels, titleArea / 10);      // letters, not a few stray pixels
    EXPECT_LT(titlePixels, titleArea * 7 / 10);  // and not a filled box
    const glm::vec4 img = RenderTestLayout::imageRect;
    EXPECT_GT(pic.Count(img, [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; }), 20);
}

TEST_F(RenderTest, AHiddenWindowDrawsNothingUntilItIsShownAgain) {
    if (!Render().OpenWindow(270, 480, "hidden window", true))
        GTEST_SKIP() << "no GL context: " << Render().LastError();
    AddCamera();
    MeshRenderer& ball = AddShape("Ball", PrimitiveType::Sphere, Material::Create("White"));
    harness.Frames(2);
    auto centre = [&] {
        Picture pic;
        EXPECT_TRUE(Render().ReadPixels(pic.rgba, pic.width, pic.height));
        return pic.AtFraction(0.5f, 0.5f);
    };
    const Rgb shown = centre();
    ASSERT_GT(shown.r, 150) << "the white ball in the middle";

    // Minimised: the ball goes, but nothing is drawn, so the last frame stays on the window.
    ball.GetGameObject().SetActive(false);
    harness.GetEngine().SetDisplayHidden(true);
    harness.Frames(3);
    EXPECT_EQ(centre().r, shown.r) << "a hidden window drew a frame";
    EXPECT_EQ(centre().g, shown.g);

    harness.GetEngine().SetDisplayHidden(false);
    harness.Frames(1);
    EXPECT_LT(centre().r, shown.r - 40) << "shown again, the frame without the ball is drawn";
}

TEST_F(RenderTest, ScreenshotWithoutAWindowFailsWithAnErrorLine) {
    harness.LoadScene("RenderTest", BuildRenderTestScene);
    harness.Frames(1);
    EXPECT_FALSE(Render().HasWindow());
    // The target folder exists, so the failure comes from having no window and not from a bad
    // path.
    EXPECT_FALSE(Render().SaveScreenshot(
        (std::filesystem::temp_directory_path() / "mz_never.png").string()));
    EXPECT_TRUE(harness.Log().ContainsError("Screenshot not written"));
}

TEST_F(RenderTest, HeadlessFramesAreStillPrepared) {
    AddCamera();
    AddShape("Ball", PrimitiveType::Sphere, Material::Create("White"));
    // The camera is at z = -6 and looks towards the origin, so z = -20 is behind it.
    AddShape("Behind", PrimitiveType::Cube, Material::Create("White"), {0, 2, -20});
    int fills = 0;
    // The owner pointer is the overlay's key, and RemoveOverlay below takes the same one. The
    // callback captures a local by reference, so it has to be gone before that local is.
    Render().AddOverlay(this, [&](UiDrawList& list) {
        ++fills;
        list.AddRect({0, 0}, {10, 10}, glm::vec4(1));
    });
    harness.Frames(3);
    EXPECT_EQ(fills, 3);
    const RenderFrame& f = Render().Frame();
    EXPECT_TRUE(f.hasCamera);
    EXPECT_EQ(f.opaque.size(), 1u);  // the cube behind the camera is culled
    EXPECT_EQ(f.culled, 1u);
    // Three fills have run, yet one rectangle is left: the list starts empty in each frame instead
    // of piling up.
    EXPECT_EQ(f.ui.Size(), 1u);
    Render().RemoveOverlay(this);
    harness.Frames(1);
    EXPECT_EQ(fills, 3);
    EXPECT_EQ(Render().Frame().ui.Size(), 0u);
}

TEST_F(RenderTest, OverlaysFillInTheOrderAddedAndReplaceBySameOwner) {
    std::string order;
    int a = 0, b = 0;
    Render().AddOverlay(&a, [&](UiDrawList&) { order += "a"; });
    Render().AddOverlay(&b, [&](UiDrawList&) { order += "b"; });
    // A second overlay with the same owner takes the first one's place in the order, so "A" still
    // comes before "b".
    Render().AddOverlay(&a, [&](UiDrawList&) { order += "A"; });
    // An overlay may remove itself while the overlays are filled.
    Render().AddOverlay(&order, [&](UiDrawList&) {
        order += "x";
        Render().RemoveOverlay(&order);
    });
    harness.Frames(2);
    // Frame one gives "Abx", frame two only "Ab", since the last overlay removed itself. The
    // lowercase "a" never shows because it was replaced before any frame ran.
    EXPECT_EQ(order, "AbxAb");
}

// ---------------------------------------------------------------------------------------------
// Materials and property blocks

TEST_F(RenderTest, PropertyIdsAreStableAndNamed) {
    EXPECT_EQ(Shader::PropertyToId("_BaseColor"), Shader::BaseColorId());
    EXPECT_EQ(Shader::PropertyToId("_BaseColor"), Shader::PropertyToId("_BaseColor"));
    const int ids[] = {Shader::BaseColorId(), Shader::BaseMapId(), Shader::EmissionColorId(),
                       Shader::EmissionMapId(), Shader::EmissionEnabledId()};
    // Checks each pair once, ten in all, because two properties sharing an id would overwrite each
    // other in a block.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_NE(ids[i], ids[j]);
    EXPECT_EQ(Shader::IdToName(Shader::EmissionMapId()), "_EmissionMap");
    EXPECT_GT(Shader::PropertyToId("_SomethingNew"), 0);
}

TEST_F(RenderTest, PropertyBlockOverridesTheMaterialForOneRendererOnly) {
    AddCamera();
    // Both cubes hold the same material, so a block that leaked into it would also turn B green.
    auto shared = Material::Create("Shared", {1, 0, 0, 1});
    auto& a = AddShape("A", PrimitiveType::Cube, shared, {-1, 0, 0});
    auto& b = AddShape("B", PrimitiveType::Cube, shared, {1, 0, 0});
    auto tex = Texture::Create(2, 2);

    MaterialPropertyBlock block;
    block.SetColor(Shader::BaseColorId(), {0, 1, 0, 1});
    block.SetTexture(Shader::BaseMapId(), tex);
    block.SetColor(Shader::EmissionColorId(), {0.5f, 0.25f, 0, 1});
    block.SetFloat(Shader::EmissionEnabledId(), 1);
    a.SetPropertyBlock(block);
    harness.Frames(1);

    const DrawItem* da = DrawOf(a);
    const DrawItem* db = DrawOf(b);
    ASSERT_TRUE(da && db);
    EXPECT_EQ(da->baseColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(da->baseMap, tex.get());
    EXPECT_EQ(da->emission, glm::vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(db->baseColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(db->emission, glm::vec3(0));
    // The block's values are applied while the draw is prepared and are not written into the
    // material.
    EXPECT_EQ(shared->Color(), glm::vec4(1, 0, 0, 1));

    // Reading the block back copies it; an emission switch of 0 turns emission off again.
    MaterialPropertyBlock copy;
    a.GetPropertyBlock(copy);
    EXPECT_EQ(copy.GetColor(Shader::BaseColorId()), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(copy.GetTexture(Shader::BaseMapId()), tex);
    // Only the switch changes; the emission colour stays in the block, so zero emission below
    // comes from the switch alone.
    copy.SetFloat(Shader::EmissionEnabledId(), 0);
    a.SetPropertyBlock(copy);
    EXPECT_EQ(DrawOf(a)->emission, glm::vec3(0));

    // An empty block gives the material's own values back.
    a.SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(a.HasPropertyBlock());
    EXPECT_EQ(DrawOf(a)->baseColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(DrawOf(a)->baseMap, nullptr);
}

TEST_F(RenderTest, EmissionKeywordSwitchesTheMaterialsEmissionOn) {
    AddCamera();
    auto m = Material::Create("Glow", {1, 1, 1, 1});
    m->SetColor(Shader::EmissionColorId(), {0.2f, 0.4f, 0.6f, 1});
    auto& r = AddShape("Glow", PrimitiveType::Sphere, m);
    EXPECT_FALSE(m->IsKeywordEnabled("_EmissionEnabled"));
    // Setting an emission colour is not enough: the draw stays at zero until the keyword is on.
    EXPECT_EQ(DrawOf(r)->emission, glm::vec3(0));
    m->EnableKeyword("_EmissionEnabled");
    // Enabling twice must store the keyword once, otherwise a single DisableKeyword could leave a
    // copy behind.
    m->EnableKeyword("_EmissionEnabled");
    EXPECT_TRUE(m->IsKeywordEnabled("_EmissionEnabled"));
    EXPECT_EQ(m->Keywords().size(), 1u);
    EXPECT_EQ(DrawOf(r)->emission, glm::vec3(0.2f, 0.4f, 0.6f));
    m->DisableKeyword("_EmissionEnabled");
    EXPECT_EQ(DrawOf(r)->emission, glm::vec3(0));
}

TEST_F(RenderTest, OwnMaterialsAreCopiesAndSharedOnesStayShared) {
    AddCamera();
    auto player = Material::Create("Player", {0, 0, 1, 1});
    auto opponent = Material::Create("Opponent", {1, 0, 0, 1});
    auto& a = AddShape("A", PrimitiveType::Cube, player, {-1, 0, 0});
    auto& b = AddShape("B", PrimitiveType::Cube, player, {1, 0, 0});

    // Own copies: changing one leaves the shared material and the other renderer alone.
    const auto& own = a.Materials();
    // Asking for Materials() is what makes the copies, and it replaces the shared entries in A's
    // slots. SharedMaterials() does not copy, which is why B is read through it here.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(own[0], player);
    EXPECT_EQ(own[0]->Name, "Player (Instance)");
    own[0]->SetColor({0, 1, 0, 1});
    EXPECT_EQ(player->Color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b.SharedMaterial(), player);
    EXPECT_EQ(a.Materials()[0], own[0]);        // copied once
    EXPECT_EQ(a.SharedMaterials()[0], own[0]);  // the copy is now what the renderer draws with
    EXPECT_EQ(DrawOf(a)->baseColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(DrawOf(b)->baseColor, glm::vec4(0, 0, 1, 1));

    // A shared list with one slot swapped, assigned as the renderer's own: no further copy.
    std::vector<MaterialPtr> list = b.SharedMaterials();
    list.push_back(player);
    list[1] = opponent;
    b.SetMaterials(list);
    // Materials() would normally copy a shared entry, but a list given to SetMaterials already
    // counts as the renderer's own, so the very same pointer comes back.
    EXPECT_EQ(b.Materials()[1], opponent);
    EXPECT_EQ(b.SharedMaterials().size(), 2u);

    // Changing a shared material shows on every renderer still sharing it.
    auto& c = AddShape("C", PrimitiveType::Cube, player, {0, 1, 0});
    player->SetColor({1, 1, 0, 1});
    EXPECT_EQ(DrawOf(c)->baseColor, glm::vec4(1, 1, 0, 1));
}

// Renderers keep what they worked out of a material between frames: every kind of change to the
// material, or a swap of the slot's material, shows in the very next frame.
TEST_F(RenderTest, AChangedMaterialShowsInTheNextFrame) {
    const auto tex = Texture::Create(2, 2);
    struct Case {
        const char* what;
        std::function<void(MeshRenderer&, Material&)> change;
        std::function<bool(const DrawItem&)> shows;
    };
    const std::vector<Case> cases = {
        {"colour",
         [](MeshRenderer&, Material& m) {
             m.SetColor({0, 1, 0, 1});
         },
         [](const DrawItem& d) { return d.baseColor == glm::vec4(0, 1, 0, 1); }},
        {"texture", [&](MeshRenderer&, Material& m) { m.SetMainTexture(tex); },
         [&](const DrawItem& d) { return d.baseMap == tex.get(); }},
        {"tiling",
         [](MeshRenderer&, Material& m) {
             m.SetMainTextureScale({3, 2});
         },
         [](const DrawItem& d) { return d.mapScale == glm::vec2(3, 2); }},
        {"emission value",
         [](MeshRenderer&, Material& m) {
             m.EnableKeyword("_EmissionEnabled");
             m.SetColor(Shader::EmissionColorId(), {0.5f, 0, 0, 1});
         },
         [](const DrawItem& d) { return d.emission == glm::vec3(0.5f, 0, 0); }},
        {"shader", [](MeshRenderer&, Material& m) { m.SetShader(*Shader::Find("Unlit")); },
         [](const DrawItem& d) { return !d.lit; }},
        {"fade",
         [](MeshRenderer&, Material& m) {
             m.SetColor({1, 0, 0, 0.5f});
         },
         [](const DrawItem& d) { return d.blend == BlendMode::Alpha; }},
        {"assigned over",
         [](MeshRenderer&, Material& m) {
             m = *Material::Create("Other", {0, 0, 1, 1});
         },
         [](const DrawItem& d) { return d.baseColor == glm::vec4(0, 0, 1, 1); }},
        {"slot swapped",
         [](MeshRenderer& r, Material&) {
             r.SetSharedMaterial(Material::Create("Swap", {1, 1, 0, 1}));
         },
         [](const DrawItem& d) { return d.baseColor == glm::vec4(1, 1, 0, 1); }},
    };
    AddCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = Material::Create("Kept", {1, 0, 0, 1});
        auto& r = AddShape(c.what, PrimitiveType::Cube, m);
        ASSERT_TRUE(DrawOf(r));
        ASSERT_FALSE(c.shows(*DrawOf(r)));
        c.change(r, *m);
        const DrawItem* d = DrawOf(r);
        ASSERT_TRUE(d);
        EXPECT_TRUE(c.shows(*d));
        r.GetGameObject().SetActive(false);
    }
}

TEST_F(RenderTest, ExtraMaterialSlotsDrawTheMeshAgain) {
    AddCamera();
    auto& r = AddShape("Tile", PrimitiveType::Cube, Material::Create("Base"));
    r.SetSharedMaterials({Material::Create("Base"), Material::Create("Marker", {1, 0, 0, 1})});
    Render().PrepareFrame();
    // Reads the list directly, because both draws share one mesh and one matrix and DrawOf would
    // return only the first. Slot order is draw order, so the marker comes second.
    ASSERT_EQ(Render().Frame().opaque.size(), 2u);
    EXPECT_EQ(Render().Frame().opaque[1].baseColor, glm::vec4(1, 0, 0, 1));
}

TEST_F(RenderTest, OutlineMarksItsObjectsMeshesWhileEnabled) {
    AddCamera();
    auto& r = AddShape("Unit", PrimitiveType::Capsule, Material::Create("Unit"));
    // The hat sits exactly where its parent does; DrawOf still finds the right draw because a
    // sphere and a capsule are different meshes.
    GameObject& child = r.GetGameObject().CreateChild("Hat");
    auto& hat = child.AddComponent<MeshRenderer>(PrimitiveType::Sphere, Material::Create("Hat"));
    auto& outline = r.GetGameObject().AddComponent<Outline>();
    harness.Frames(1);
    EXPECT_TRUE(DrawOf(r)->outline);
    EXPECT_TRUE(DrawOf(hat)->outline);
    EXPECT_EQ(DrawOf(r)->outlineColor, outline.color);
    outline.SetEnabled(false);
    // No engine frame runs between these checks, so the outline's enabled state has to be picked
    // up when a frame is prepared. Turning it off clears the child's mark too.
    EXPECT_FALSE(DrawOf(r)->outline);
    EXPECT_FALSE(DrawOf(hat)->outline);
    outline.SetEnabled(true);
    EXPECT_TRUE(DrawOf(hat)->outline);
}

// ---------------------------------------------------------------------------------------------
// Lines, text, particles

TEST_F(RenderTest, LineRendererDrawsARibbonThroughItsPositions) {
    AddCamera();
    GameObject& go = harness.CreateObject("Line");
    auto& line = go.AddComponent<LineRenderer>();
    line.SetSharedMaterial(Material::Create("Line", {1, 0.8f, 0, 1}, "Unlit"));
    line.startWidth = line.endWidth = 0.2f;
    // A doubled point, as the progressive drawing lists them, must not break the ribbon.
    line.SetPositions({{-1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    harness.Frames(1);
    const RenderFrame& f = Render().Frame();
    ASSERT_EQ(f.dynBatches.size(), 1u);
    // Four positions make three segments, and the zero-length one in the middle is still counted:
    // 3 * 2 * 3 = 18 vertices. Dividing by its length would give NaN, which the loop looks for.
    EXPECT_EQ(f.dynBatches[0].count, 18u);  // 3 segments, 2 triangles each
    for (std::uint32_t i = 0; i < f.dynBatches[0].count; ++i) {
        const DynVertex& v = f.dynVertices[f.dynBatches[0].first + i];
        EXPECT_FALSE(std::isnan(v.position.x) || std::isnan(v.position.y) ||
                     std::isnan(v.position.z));
        // The line runs along the x axis, so a vertex's distance from that axis is its offset in y
        // and z: half of 0.2, whichever way the ribbon is turned.
        EXPECT_NEAR(glm::length(glm::vec2(v.position.y, v.position.z)), 0.1f,
                    1e-4f);  // half the width
        EXPECT_EQ(v.color, glm::vec4(1, 0.8f, 0, 1));
    }

    line.SetPositionCount(0);
    harness.Frames(1);
    EXPECT_TRUE(Render().Frame().dynBatches.empty());
    line.SetPositionCount(2);
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0));
    // With two positions the valid indexes are 0 and 1, so the first index past the end and a
    // negative one both throw.
    EXPECT_THROW(line.SetPosition(2, glm::vec3(1)), std::out_of_range);
    EXPECT_THROW(line.GetPosition(-1), std::out_of_range);
    line.SetEnabled(false);
    // Gives the line a real length, so the empty batch list below is due to the component being
    // disabled and not to a line with nothing to draw.
    line.SetPosition(1, {1, 0, 0});
    harness.Frames(1);
    EXPECT_TRUE(Render().Frame().dynBatches.empty());
}

TEST_F(RenderTest, TextMeshLaysOutGlyphsAroundItsAnchor) {
    AddCamera();
    GameObject& go = harness.CreateObject("Sign");
    auto& text = go.AddComponent<TextMesh3D>("YOUR TURN");
    text.lineHeight = 1.0f;
    harness.Frames(1);
    ASSERT_EQ(Render().Frame().dynBatches.size(), 1u);
    // Each glyph is a quad of two triangles, so the nine characters with one space give 8 * 6 = 48
    // vertices.
    EXPECT_EQ(Render().Frame().dynBatches[0].count,
              8u * 6u);  // eight glyphs, the space draws nothing
    const glm::vec2 size = text.Size();
    EXPECT_NEAR(size.y, 1.0f, 1e-5f);
    EXPECT_GT(size.x, 3.0f);
    // Centred: the glyphs straddle the object's origin.
    float minX = 1e9f, maxX = -1e9f;
    for (const DynVertex& v : Render().Frame().dynVertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The sum is twice the middle of the text, so the tolerance lets the centre be off by 0.075.
    EXPECT_NEAR(minX + maxX, 0.0f, 0.15f);

    text.anchor = TextAnchor::MiddleLeft;
    harness.Frames(1);
    // Left anchored text starts at the origin and runs towards positive x; the small slack allows
    // a glyph to reach slightly past its start.
    for (const DynVertex& v : Render().Frame().dynVertices) EXPECT_GE(v.position.x, -0.05f);
    text.SetText("");
    harness.Frames(1);
    EXPECT_TRUE(Render().Frame().dynBatches.empty());
}

TEST_F(RenderTest, ParticleBurstEmitsFallsAndFadesOut) {
    AddCamera();
    GameObject& go = harness.CreateObject("Sparks");
    go.GetTransform().SetPosition({0, 1, 0});
    auto& burst = go.AddComponent<ParticleBurst>();
    burst.count = 12;
    burst.lifetime = 0.5f;
    // Without jitter the particles share one lifetime, so the moment the burst ends is known.
    burst.lifetimeJitter = 0;
    harness.Frames(1);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play();
    // Play emits the whole burst at once, before any frame runs.
    EXPECT_EQ(burst.ParticleCount(), 12);
    harness.Frames(6);  // 0.1 s
    const RenderFrame& f = Render().Frame();
    ASSERT_EQ(f.dynBatches.size(), 1u);
    // Each particle is a quad of six vertices, 72 in all, so none has died after 0.1 s.
    EXPECT_EQ(f.dynBatches[0].count, 12u * 6u);
    EXPECT_LT(f.dynVertices[0].color.a, burst.startColor.a);  // fading
    // Brings the age to about 0.6 s, past the 0.5 s lifetime.
    harness.Seconds(0.5);
    EXPECT_FALSE(burst.IsPlaying());
    harness.Frames(1);
    EXPECT_TRUE(Render().Frame().dynBatches.empty());
}

// ---------------------------------------------------------------------------------------------
// Animator

class AnimatorTest : public RenderTest {
  protected:
    // Runs before each test. The pointers are borrowed from the built character and are not freed
    // here. The one frame moves Idle's clock off zero, which the default state test checks.
    void SetUp() override {
        GameObject& go = harness.CreateObject("Kicker");
        animator = &PrimitiveCharacter::Build(go);
        leg = go.FindDescendant("RightLeg");
        body = go.FindDescendant("Body");
        harness.Frames(1);
    }
    Animator* animator = nullptr;
    GameObject* leg = nullptr;
    GameObject* body = nullptr;
};

// A pose keeps its slots from frame to frame: the same writes in the same order keep the layout
// (so the animator's binding of slots to parts holds); another order or set of parts changes it,
// a part written twice keeps the later value, and a cleared pose holds no part.
TEST(Pose, KeepsItsSlotsAndFollowsAnyOrderOfWrites) {
    auto at = [](float x) {
        engine::PartPose p;
        p.offset.x = x;
        return p;
    };
    engine::Pose pose;
    pose.Set("A", at(1));
    pose.Set("B", at(2));
    const auto layout = pose.Layout();
    pose.Clear();
    EXPECT_EQ(pose.Find("A"), nullptr);
    pose.Set("A", at(3));
    pose.Set("B", at(4));
    EXPECT_EQ(pose.Layout(), layout);
    EXPECT_EQ(pose.Find("A")->offset.x, 3);
    EXPECT_EQ(pose.Find("B")->offset.x, 4);
    pose.Clear();
    pose.Set("B", at(5));
    pose.Set("C", at(6));
    pose.Set("B", at(7));
    EXPECT_NE(pose.Layout(), layout);
    ASSERT_EQ(pose.Parts().size(), 2u);
    EXPECT_EQ(pose.Find("A"), nullptr);
    EXPECT_EQ(pose.Find("B")->offset.x, 7);
    EXPECT_EQ(pose.Find("C")->offset.x, 6);
}

// A state whose pose names other parts halfway through: the part it leaves out goes back to rest,
// the one it keeps (now in another slot) stays posed.
TEST_F(AnimatorTest, PartsAPoseLeavesOutStandAtRest) {
    GameObject* head = animator->GetGameObject().FindDescendant("Head");
    ASSERT_NE(head, nullptr);
    const float headRest = head->GetTransform().LocalPosition().y;
    const float bodyRest = body->GetTransform().LocalPosition().y;
    AnimationClip clip;
    clip.name = "Shift";
    clip.length = 1.0f;
    clip.loop = false;
    clip.sample = [](float t, Pose& pose) {
        PartPose up;
        up.offset.y = 0.5f;
        if (t < 0.5f) pose.Set("Head", up);
        pose.Set("Body", up);
    };
    animator->AddState(clip);
    animator->Play("Shift");
    harness.Seconds(0.25);
    EXPECT_NEAR(head->GetTransform().LocalPosition().y, headRest + 0.5f, 0.02f);
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, bodyRest + 0.5f, 0.02f);
    harness.Seconds(0.5);
    EXPECT_NEAR(head->GetTransform().LocalPosition().y, headRest, 0.02f);
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, bodyRest + 0.5f, 0.02f);
}

TEST_F(AnimatorTest, StartsInItsDefaultState) {
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_GT(animator->NormalizedTime(), 0.0f);
}

// One fade to try: the target state and the fade's length as a share of the current state's
// length, not in seconds.
struct FadeCase {
    const char* state;
    float normalizedDuration;
};

class AnimatorFadeTest : public AnimatorTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AnimatorFadeTest, CrossFadeReachesTheNamedState) {
    const FadeCase c = GetParam();
    animator->CrossFade(c.state, c.normalizedDuration);
    // The fade lasts normalizedDuration of Idle's 2 s; the target is reached once it is over.
    const float seconds = c.normalizedDuration * 2.0f;
    // Looks into the fade only if it outlasts one frame with room to spare: 0.02 gives 0.04 s, or
    // 2.4 frames, and is checked, while 0 is over at once and is not.
    if (seconds > 1.5f / 60.0f) {
        harness.Frames(1);
        EXPECT_TRUE(animator->IsInTransition());
        EXPECT_EQ(animator->NextStateName(), c.state);
        // Until the fade ends, the state being left is still the current one and the target is
        // only the next.
        EXPECT_TRUE(animator->IsInState("Idle"));
    }
    // The extra frame covers rounding of the fade's length to whole frames, and gives the
    // zero-length fade a frame to take effect.
    harness.Seconds(seconds + 1.0 / 60.0);
    EXPECT_TRUE(animator->IsInState(c.state));
    EXPECT_FALSE(animator->IsInTransition());
}

INSTANTIATE_TEST_SUITE_P(States, AnimatorFadeTest,
                         ::testing::Values(FadeCase{"Kick", 0.02f}, FadeCase{"Victory", 0.02f},
                                           FadeCase{"Defeat", 0.02f}, FadeCase{"Victory", 0.25f},
                                           FadeCase{"Defeat", 0.0f}),
                         [](const auto& info) {
                             // The duration in hundredths keeps the names distinct, as gtest
                             // requires: the two Victory cases become Victory2 and Victory25.
                             return std::string(info.param.state) +
                                    std::to_string(
                                        static_cast<int>(info.param.normalizedDuration * 100));
                         });

TEST_F(AnimatorTest, KickSwingsTheRightLegAndReturnsToIdle) {
    const glm::quat rest = leg->GetTransform().LocalRotation();
    animator->CrossFade("Kick", 0.02f);
    harness.Seconds(0.4);
    EXPECT_TRUE(animator->IsInState("Kick"));
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // below 0.95 means a turn of more than about 36 degrees.
    EXPECT_LT(glm::dot(leg->GetTransform().LocalRotation(), rest), 0.95f);  // swung well away
    harness.Seconds(1.2);
    // Nothing asks for Idle here: Kick goes back by itself once it has played.
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, VictoryLiftsTheBodyAndDefeatLowersIt) {
    // Measured from the built character, so the checks below compare against its own standing
    // height and not a fixed number.
    const float standing = body->GetTransform().LocalPosition().y;
    animator->CrossFade("Victory", 0.02f);
    harness.Seconds(0.4);  // half a hop
    EXPECT_GT(body->GetTransform().LocalPosition().y, standing + 0.25f);
    animator->CrossFade("Defeat", 0.02f);
    harness.Seconds(1.5);
    EXPECT_LT(body->GetTransform().LocalPosition().y, standing - 0.05f);
    EXPECT_TRUE(animator->IsInState("Defeat"));  // holds
}

TEST_F(AnimatorTest, IntegerParameterByHashDrivesTransitions) {
    const int id = Animator::StringToHash("AnimationId");
    EXPECT_EQ(id, Animator::StringToHash("AnimationId"));
    // The names differ only in the case of the last letter, so the hash has to be case sensitive.
    EXPECT_NE(id, Animator::StringToHash("AnimationID"));
    // The transition waits for the value 2 exactly. The parameter reads 0 until set, and 1 must
    // leave the animator in Idle.
    animator->AddTransition(id, 2, "Victory", 0.05f);
    EXPECT_EQ(animator->GetInteger(id), 0);
    animator->SetInteger(id, 1);
    harness.Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetInteger(id, 2);
    // Reads by name what was written by hash, so both ways reach the same parameter.
    EXPECT_EQ(animator->GetInteger("AnimationId"), 2);
    harness.Seconds(0.2);
    EXPECT_TRUE(animator->IsInState("Victory"));
}

TEST_F(AnimatorTest, RootMotionMovesTheCharacterOnlyWhenApplied) {
    Transform& t = animator->GetTransform();
    animator->CrossFade("Kick", 0.0f);
    harness.Seconds(1.0);
    // Compared exactly: with root motion off the character's own transform must not be touched,
    // even though the limbs move.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0));

    animator->applyRootMotion = true;
    animator->CrossFade("Kick", 0.0f);
    harness.Seconds(1.0);
    // The kick carries the character a quarter unit forward along z with no sideways drift.
    EXPECT_NEAR(t.LocalPosition().z, 0.25f, 0.02f);
    EXPECT_NEAR(t.LocalPosition().x, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownStateIsAnErrorLineAndChangesNothing) {
    animator->CrossFade("Dance", 0.1f);
    // A wrong name is logged and the call returns normally, leaving the running state as it was.
    EXPECT_TRUE(harness.Log().ContainsError("no state named \"Dance\""));
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, SlowMotionSlowsTheAnimation) {
    Time::SetTimeScale(0.05f);
    animator->CrossFade("Victory", 0.25f);  // 0.5 s of scaled time
    harness.Seconds(1.0);                   // only 0.05 s scaled
    // Had the fade run on unscaled time, its 0.5 s would be over by now; at 0.05 speed only a
    // tenth of it has passed.
    EXPECT_TRUE(animator->IsInTransition());
    // The time scale is static and would carry over into later tests. The check above is an
    // EXPECT, so this line runs even if it fails.
    Time::SetTimeScale(1.0f);
}

}  // namespace
