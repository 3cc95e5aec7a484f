// The engine side of a frame on the null backend: collecting and culling 200 primitives, their
// matrices and resolved materials, contact shadows, and a full screen of UI quads from an overlay
// (goal: under 50 us median on one core).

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
    for (int i = 0; i < 8; ++i)
        palette.push_back(
            Material::Create("M" + std::to_string(i), {0.1f * i, 0.5f, 1 - 0.1f * i, 1}));
    int made = 1;
    for (int g = 0; made < 200; ++g) {
        GameObject& group = scene.CreateObject("Group");
        group.GetTransform().SetPosition(
            {(g % 5 - 2) * 2.5f, 0, (g / 5) * 2.0f - 2 + (g % 7 == 6 ? -40 : 0)});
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
        const float y = 40.0f + row * 72.0f;
        list.AddRect({20, y}, {520, y + 64}, {1, 1, 1, 0.9f});
        list.AddRect({30, y + 8}, {78, y + 56}, {0.9f, 0.5f, 0.1f, 1});
        for (int c = 0; c < 24; ++c) {
            UiQuad q;
            const float x = 90.0f + c * 17.0f;
            q.corners[0] = {x, y + 20};
            q.corners[1] = {x + 15, y + 20};
            q.corners[2] = {x + 15, y + 44};
            q.corners[3] = {x, y + 44};
            q.color = {0.1f, 0.1f, 0.1f, 1};
            q.clipped = true;
            q.clipRect = {20, 40, 520, 900};
            list.Add(q);
        }
    }
}

void BM_PrepareFrame200PrimitivesAndUi(benchmark::State& state) {
    Engine engine(EngineConfig{});
    engine.RegisterScene("Bench", BuildScene);
    engine.LoadSceneNow("Bench");
    auto& rs = engine.GetSystem<RenderSystem>();
    int token = 0;
    rs.AddOverlay(&token, FillUi);
    rs.OnRender();  // warm the buffers
    for (auto _ : state) {
        rs.OnRender();
        benchmark::DoNotOptimize(rs.Frame().opaque.data());
    }
    state.counters["renderers"] = static_cast<double>(rs.Renderers().size());
    state.counters["drawn"] =
        static_cast<double>(rs.Frame().opaque.size() + rs.Frame().transparent.size());
    state.counters["culled"] = rs.Frame().culled;
    state.counters["ui_quads"] = static_cast<double>(rs.Frame().ui.Size());
}
BENCHMARK(BM_PrepareFrame200PrimitivesAndUi)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
