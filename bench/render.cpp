// The engine side of a frame on the null backend: collecting and culling 200 primitives, their
// matrices and resolved materials, contact shadows, and a full screen of UI (goal: under 50 us
// median on one core). The UI comes either as ready quads from an overlay (the render side alone)
// or from a canvas of real widgets (the UI pass included).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace engine;

// A level-like scene: a pitch, 200 primitives in small groups (some nested, some with own
// materials or property blocks, some off screen), a camera and the sun.
void BuildScene(Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.Tag = "MainCamera";
    cam.AddComponent<Camera>();
    // The camera stands behind the rows of groups, which start at z = -2, and looks toward +z.
    // Whatever ends up far behind z = -10 is therefore off screen.
    cam.GetTransform().SetPosition({0, 7, -10});
    cam.GetTransform().LookAt({0, 0, 3});
    scene.CreateObject("Sun").AddComponent<DirectionalLight>().GetTransform().SetEulerAngles(
        {50, -30, 0});

    auto grass = Material::Create("Grass");
    grass->SetMainTexture(ProceduralTextures::GrassStripes(64));
    GameObject& pitch = scene.CreateObject("Pitch");
    pitch.GetTransform().SetLocalScale({2, 1, 3});
    pitch.AddComponent<MeshRenderer>(PrimitiveType::Plane, grass);

    const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                   PrimitiveType::Torus};
    std::vector<MaterialPtr> palette;
    // Red rises from 0 to 0.7 while blue falls from 1 to 0.3, giving eight distinct materials that
    // the 199 parts share.
    for (int i = 0; i < 8; ++i)
        palette.push_back(
            Material::Create("M" + std::to_string(i), {0.1f * i, 0.5f, 1 - 0.1f * i, 1}));
    // Starts at 1 because the pitch is already one primitive. The loops then add 199 parts: 39
    // full groups of five and a fortieth with four.
    int made = 1;
    for (int g = 0; made < 200; ++g) {
        GameObject& group = scene.CreateObject("Group");
        // Five groups to a row, x from -5 to 5, rows 2 apart in z (g / 5 is an integer division).
        // Every seventh group is moved back by 40 so that culling has something to reject: g = 6
        // lands at x = -2.5, z = -40, behind the camera.
        group.GetTransform().SetPosition(
            {(g % 5 - 2) * 2.5f, 0, (g / 5) * 2.0f - 2 + (g % 7 == 6 ? -40 : 0)});
        group.GetTransform().SetEulerAngles({0, g * 17.0f, 0});
        for (int k = 0; k < 5 && made < 200; ++k, ++made) {
            // Parts 0 to 2 hang directly on the group, while 3 and 4 go under its second child,
            // one level deeper. Indexing Children()[1] relies on k counting up from 0, so that two
            // children exist before k reaches 3.
            GameObject& part =
                k < 3 ? group.CreateChild("Part") : group.Children()[1]->CreateChild("Sub");
            // Nested parts also inherit the 0.4 scale of their parent: for k = 4 the local x
            // offset of 0.8 becomes 0.32 and the size 0.16.
            part.GetTransform().SetLocalPosition({(k - 2) * 0.4f, 0.3f + k * 0.2f, 0});
            part.GetTransform().SetLocalScale(glm::vec3(0.4f));
            // g * 5 + k is the running number of the part, so neighbours differ in material, and
            // the shape shifts by one from group to group. For g = 3, k = 2 that gives kinds[0],
            // the cube, and palette[1].
            auto& r = part.AddComponent<MeshRenderer>(kinds[(g + k) % 5],
                                                      palette[(g * 5 + k) % palette.size()]);
            // The second and third part of each group take the two override routes, a colour set
            // on the renderer's material and a property block, so resolving materials is more than
            // reading the palette.
            if (k == 1) r.GetMaterial()->SetColor({1, 0.8f, 0.2f, 1});
            if (k == 2) {
                MaterialPropertyBlock block;
                block.SetColor(Shader::BaseColorId(), {0.2f, 1, 0.4f, 1});
                block.SetFloat(Shader::EmissionEnabledId(), 1);
                r.SetPropertyBlock(block);
            }
        }
    }
}

// A screen of UI as the canvas writes it: panels, a grid of buttons and lines of glyphs.
void FillUi(UiDrawList& list) {
    list.AddRect({0, 0}, {540, 960}, {0, 0, 0, 0.4f});
    for (int row = 0; row < 12; ++row) {
        // Rows are 72 apart and 64 high. The last starts at 832 and ends at 896, inside the 960
        // high screen. With the backdrop, the list receives 1 + 12 * (2 + 24) = 313 additions.
        const float y = 40.0f + row * 72.0f;
        list.AddRect({20, y}, {520, y + 64}, {1, 1, 1, 0.9f});
        list.AddRect({30, y + 8}, {78, y + 56}, {0.9f, 0.5f, 0.1f, 1});
        for (int c = 0; c < 24; ++c) {
            UiQuad q;
            const float x = 90.0f + c * 17.0f;
            // The corners run around the quad's edge, not row by row.
            q.corners[0] = {x, y + 20};
            q.corners[1] = {x + 15, y + 20};
            q.corners[2] = {x + 15, y + 44};
            q.corners[3] = {x, y + 44};
            q.color = {0.1f, 0.1f, 0.1f, 1};
            q.clipped = true;
            // The rectangle cuts nothing off, as the glyphs end at x = 496 and y = 876 at most; it
            // is there so that the quads carry clipping data.
            q.clipRect = {20, 40, 520, 900};
            list.Add(q);
        }
    }
}

// The same screen as widgets: a dimmed backdrop, a title, twelve rows of badge, name and score
// (like the leaderboard) and two buttons.
void BuildCanvas(Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto place = [](GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) -> GameObject& {
        RectTransform& rt = RectTransform::CreateChild(parent, name);
        // One point serves as all three anchor arguments, so callers give a single reference
        // point, such as {0.5, 1}, and an offset from it.
        rt.Set(anchor, anchor, anchor, pos, size);
        return rt.GetGameObject();
    };
    RectTransform& backdrop = RectTransform::CreateChild(root, "Backdrop");
    backdrop.Stretch(0);
    backdrop.GetGameObject().AddComponent<Image>().color = {0, 0, 0, 0.4f};
    auto& title =
        place(root, "Title", {0.5f, 1}, {0, -90}, {900, 120}).AddComponent<Text>("LEADERBOARD");
    title.bold = true;
    title.fontSize = 96;
    for (int row = 0; row < 12; ++row) {
        // A step of 124 for a height of 112 leaves gaps of 12; the last row sits at -1604.
        GameObject& r = place(root, "Row", {0.5f, 1}, {0, -240.0f - row * 124.0f}, {980, 112});
        auto& panel = r.AddComponent<Image>();
        panel.SetSprite(Sprites::RoundedPanel(), Sprites::PanelBorder());
        place(r, "Medal", {0, 0.5f}, {70, 0}, {90, 90}).AddComponent<Image>().sprite =
            Sprites::RankMedal(row % 3 + 1);
        // Names and scores change with the row (Player0 with 1000 down to Player407 with 549), so
        // the rows don't all repeat the same text.
        auto& name = place(r, "Name", {0, 0.5f}, {420, 0}, {560, 90})
                         .AddComponent<Text>("Player" + std::to_string(row * 37));
        name.alignment = TextAnchor::MiddleLeft;
        name.fontSize = 56;
        place(r, "Score", {1, 0.5f}, {-110, 0}, {180, 90})
            .AddComponent<Text>(std::to_string(1000 - row * 41))
            .fontSize = 56;
    }
    for (int i = 0; i < 2; ++i) {
        // Play goes to the left and Home to the right; at 440 wide and 260 off centre they stay 80
        // apart.
        GameObject& b =
            place(root, i ? "Home" : "Play", {0.5f, 0}, {i ? 260.0f : -260.0f, 120}, {440, 140});
        auto& face = b.AddComponent<Image>();
        face.SetSprite(Sprites::Pill(), Sprites::PillBorder());
        face.color = {0.98f, 0.55f, 0.12f, 1};
        b.AddComponent<Button>();
        RectTransform& label = RectTransform::CreateChild(b, "Label");
        label.Stretch(0);
        label.GetGameObject().AddComponent<Text>(i ? "HOME" : "PLAY").fontSize = 64;
    }
}

void BM_PrepareFrame200PrimitivesAndUi(benchmark::State& state) {
    Engine engine(EngineConfig{});
    engine.RegisterScene("Bench", BuildScene);
    engine.LoadSceneNow("Bench");
    auto& rs = engine.GetSystem<RenderSystem>();
    int token = 0;
    // Added before the warm-up call, so that the buffers have already held the overlay's quads
    // when timing starts.
    rs.AddOverlay(&token, FillUi);
    rs.OnRender();  // warm the buffers
    for (auto _ : state) {
        // Calls the render system directly instead of stepping the engine, which keeps the rest of
        // a frame's work out of the timing.
        rs.OnRender();
        benchmark::DoNotOptimize(rs.Frame().opaque.data());
    }
    // The counters are read after the loop and describe the last frame. Renderers should come to
    // 200, the pitch and 199 parts; another number means the scene no longer matches the
    // benchmark's name.
    state.counters["renderers"] = static_cast<double>(rs.Renderers().size());
    state.counters["drawn"] =
        static_cast<double>(rs.Frame().opaque.size() + rs.Frame().transparent.size());
    state.counters["culled"] = rs.Frame().culled;
    state.counters["ui_quads"] = static_cast<double>(rs.Frame().ui.Size());
}
// Seven repetitions reported as aggregates give the median that the goal is stated in.
BENCHMARK(BM_PrepareFrame200PrimitivesAndUi)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_PrepareFrame200PrimitivesAndUiWidgets(benchmark::State& state) {
    Engine engine(EngineConfig{});
    engine.RegisterScene("Bench", [](Scene& scene) {
        // The same primitives as in the overlay benchmark, so a difference between the two results
        // comes from the UI.
        BuildScene(scene);
        BuildCanvas(scene);
    });
    engine.LoadSceneNow("Bench");
    engine.Step();  // lays the canvas out and makes the glyph atlases
    auto& rs = engine.GetSystem<RenderSystem>();
    for (auto _ : state) {
        rs.OnRender();
        benchmark::DoNotOptimize(rs.Frame().ui.Quads().data());
    }
    state.counters["drawn"] =
        static_cast<double>(rs.Frame().opaque.size() + rs.Frame().transparent.size());
    state.counters["ui_quads"] = static_cast<double>(rs.Frame().ui.Size());
}
BENCHMARK(BM_PrepareFrame200PrimitivesAndUiWidgets)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
