// The engine side of a frame on the null backend: collecting and culling 200 primitives, their
// matrices and resolved materials, contact shadows, and a full screen of UI (goal: under 50 us
// median on one core, and within 1.15 of its bare twin, the same work on flat records). The UI
// comes either as ready quads from an overlay (the render side alone) or from a canvas of real
// widgets (the UI pass included).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_frame.h"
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
    palette.reserve(8);
    for (int i = 0; i < 8; ++i)
        palette.push_back(
            Material::Create("M" + std::to_string(i), {0.1f * i, 0.5f, 1 - 0.1f * i, 1}));
    int made = 1;
    for (int g = 0; made < 200; ++g) {
        GameObject& group = scene.CreateObject("Group");
        const int row = g / 5;
        group.GetTransform().SetPosition(
            {(g % 5 - 2) * 2.5f, 0, static_cast<float>(row) * 2.0f - 2 + (g % 7 == 6 ? -40 : 0)});
        group.GetTransform().SetEulerAngles({0, g * 17.0f, 0});
        for (int k = 0; k < 5 && made < 200; ++k, ++made) {
            GameObject& part =
                k < 3 ? group.CreateChild("Part") : group.Children()[1]->CreateChild("Sub");
            part.GetTransform().SetLocalPosition({(k - 2) * 0.4f, 0.3f + k * 0.2f, 0});
            part.GetTransform().SetLocalScale(glm::vec3(0.4f));
            auto& r = part.AddComponent<MeshRenderer>(kinds[(g + k) % 5],
                                                      palette[(g * 5 + k) % palette.size()]);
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

// The bare twin of the frame above: the same 200 primitives as flat records made once (world
// matrix, local box, shadow role, the draws with their materials already resolved), and per frame
// only what any renderer must do: world boxes, shadow boxes, culling against the same view volume,
// draw records with their depths, the transparent sort, the same contact shadow patches and the
// same UI quads.
struct FlatPrimitive {
    glm::mat4 model;
    glm::vec3 localCentre, localExtent;
    bool receives = false, casts = false;
    std::vector<DrawItem> draws;
};

void BareContactShadows(RenderFrame& f, const CollectContext& ctx,
                        const std::vector<CollectContext::Box>& casters,
                        const std::vector<CollectContext::Box>& receivers) {
    const glm::vec3 L = f.lightDirection;
    const glm::vec2 slant = L.y < -0.1f ? glm::vec2(L.x, L.z) / -L.y : glm::vec2(0);
    for (const auto& c : casters) {
        const glm::vec3 centre = (c.min + c.max) * 0.5f;
        const glm::vec3 half = (c.max - c.min) * 0.5f;
        const float footprint = std::max(half.x, half.z);
        const CollectContext::Box* ground = nullptr;
        for (const auto& r : receivers) {
            if (centre.x < r.min.x || centre.x > r.max.x || centre.z < r.min.z ||
                centre.z > r.max.z)
                continue;
            if (r.max.y > centre.y) continue;
            if (!ground || r.max.y > ground->max.y) ground = &r;
        }
        if (!ground || footprint <= 0.0f) continue;
        const float height = std::max(0.0f, c.min.y - ground->max.y);
        const float fade = 1.0f - std::clamp(height / (footprint * 4.0f + 0.5f), 0.0f, 1.0f);
        if (fade <= 0.01f) continue;
        const float radius = footprint * (1.5f + 0.5f * (1.0f - fade));
        const glm::vec2 offset = slant * (height + (c.max.y - c.min.y) * 0.35f);
        const glm::vec3 p(centre.x + offset.x, ground->max.y + 0.004f, centre.z + offset.y);
        const glm::vec3 ex(radius * (1.0f + std::abs(slant.x) * 0.3f), 0, 0);
        const glm::vec3 ez(0, 0, radius * (1.0f + std::abs(slant.y) * 0.3f));
        if (!ctx.Visible(p, ex.x + ez.z)) continue;
        const glm::vec4 col(0.04f, 0.07f, 0.1f, 0.55f * fade);
        std::vector<DynVertex>& v = f.shadowVertices;
        v.emplace_back(p - ex - ez, glm::vec2(0, 1), col);
        v.emplace_back(p + ex - ez, glm::vec2(1, 1), col);
        v.emplace_back(p + ex + ez, glm::vec2(1, 0), col);
        v.emplace_back(p - ex - ez, glm::vec2(0, 1), col);
        v.emplace_back(p + ex + ez, glm::vec2(1, 0), col);
        v.emplace_back(p - ex + ez, glm::vec2(0, 0), col);
    }
}

void BM_PrepareFrame200PrimitivesAndUi_Bare(benchmark::State& state) {
    Engine engine(EngineConfig{});
    engine.RegisterScene("Bench", BuildScene);
    engine.LoadSceneNow("Bench");
    auto& rs = engine.GetSystem<RenderSystem>();
    rs.OnRender();
    const RenderFrame& made = rs.Frame();
    // The view as the engine's frame has it.
    CollectContext view;
    view.cull = true;
    view.view = made.view;
    view.cameraPosition = made.cameraPosition;
    view.cameraForward = glm::vec3(made.view[0][2], made.view[1][2], made.view[2][2]);
    {
        const glm::mat4& m = made.viewProjection;
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float len = glm::length(glm::vec3(planes[i]));
            view.planes[i] = len > 0 ? planes[i] / len : planes[i];
        }
    }
    // Flat records, each renderer's draws resolved once with culling off.
    std::vector<FlatPrimitive> flat;
    for (Renderer* r : rs.Renderers()) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr) continue;
        FlatPrimitive fp;
        fp.model = mr->GetTransform().LocalToWorldMatrix();
        const Mesh& mesh = *mr->GetMesh();
        fp.localCentre = mesh.BoundsCenter();
        fp.localExtent = (mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f;
        RenderFrame scratch;
        std::vector<CollectContext::Box> casters, receivers;
        CollectContext all;
        all.casters = &casters;
        all.receivers = &receivers;
        mr->Collect(scratch, all);
        fp.receives = !receivers.empty();
        fp.casts = !casters.empty();
        for (const DrawItem& d : scratch.opaque) fp.draws.push_back(d);
        for (const DrawItem& d : scratch.transparent) fp.draws.push_back(d);
        flat.push_back(std::move(fp));
    }
    RenderFrame f;
    f.lightDirection = made.lightDirection;
    std::vector<CollectContext::Box> casters, receivers;
    for (auto _ : state) {
        f.Clear();
        casters.clear();
        receivers.clear();
        for (const FlatPrimitive& p : flat) {
            const glm::mat4& m = p.model;
            const glm::vec3 wc = glm::vec3(m * glm::vec4(p.localCentre, 1.0f));
            glm::vec3 we;
            for (int r = 0; r < 3; ++r)
                we[r] = std::abs(m[0][r]) * p.localExtent.x + std::abs(m[1][r]) * p.localExtent.y +
                        std::abs(m[2][r]) * p.localExtent.z;
            if (p.receives)
                receivers.push_back({wc - we, wc + we});
            else if (p.casts)
                casters.push_back({wc - we, wc + we});
            if (!view.Visible(wc, glm::length(we))) {
                ++f.culled;
                continue;
            }
            const float depth = glm::dot(wc - view.cameraPosition, view.cameraForward);
            for (const DrawItem& d : p.draws) {
                DrawItem item = d;
                item.model = m;
                item.viewDepth = depth;
                (item.blend == BlendMode::Opaque ? f.opaque : f.transparent).push_back(item);
            }
        }
        if (f.transparent.size() > 1)
            std::sort(
                f.transparent.begin(), f.transparent.end(),
                [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
        BareContactShadows(f, view, casters, receivers);
        FillUi(f.ui);
        benchmark::DoNotOptimize(f.opaque.data());
    }
    state.counters["drawn"] = static_cast<double>(f.opaque.size() + f.transparent.size());
    state.counters["culled"] = f.culled;
    state.counters["ui_quads"] = static_cast<double>(f.ui.Size());
}
BENCHMARK(BM_PrepareFrame200PrimitivesAndUi_Bare)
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
