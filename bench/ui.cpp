// The UI pass on the engine side: laying out and drawing a full screen of UI into the draw list
// (a leaderboard panel of 12 rows with names, scores and icons, a title, a points counter and
// four buttons with captions), and the pointer pass of the input phase over the same screen. It is
// part of preparing a frame, whose goal with 200 primitives is under 50 us (bench_render); steady
// state allocates nothing.
//
//   taskset -c 2 bench_ui --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vertical_layout_group.h"

namespace {

using namespace engine;

// Both anchors take the same point and the pivot is the middle, so `size` is the box's full size
// and `pos` places its centre relative to the anchor. The points bar, anchored to the top edge at
// y -90 with a height of 140, runs from 20 to 160 units below that edge.
RectTransform& Box(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    RectTransform& rt = RectTransform::CreateChild(parent, name);
    rt.Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
    return rt;
}

// The label stretches over its parent, so the parent box alone decides where the text sits. The
// text comes back by reference for callers that change more than the size, as the name column does
// with its alignment.
Text& Label(GameObject& parent, const std::string& text, float size) {
    RectTransform& rt = RectTransform::CreateChild(parent, "Label");
    rt.Stretch();
    Text& t = rt.GetGameObject().AddComponent<Text>(text);
    t.fontSize = size;
    t.bold = true;
    return t;
}

// Both benchmarks register this same builder, so a change to the screen shifts both timings.
// Contents depend on nothing but the loop indices, which keeps runs comparable.
void BuildScreen(Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    RectTransform& back = RectTransform::CreateChild(root, "Backdrop");
    back.Stretch();
    back.GetGameObject().AddComponent<Image>().color = {0.1f, 0.3f, 0.7f, 1};

    GameObject& top = Box(root, "Points", {0.5f, 1}, {0, -90}, {1000, 140}).GetGameObject();
    top.AddComponent<Image>().SetSprite(Sprites::Pill(), Sprites::PillBorder());
    Box(top, "Coin", {0, 0.5f}, {80, 0}, {110, 110}).GetGameObject().AddComponent<Image>().sprite =
        Sprites::Coin();
    Label(top, "12.5K", 80);

    GameObject& panel = Box(root, "Panel", {0.5f, 0.5f}, {0, -40}, {980, 1400}).GetGameObject();
    panel.AddComponent<Image>().SetSprite(Sprites::RoundedPanel(), Sprites::PanelBorder());
    Label(Box(panel, "Title", {0.5f, 1}, {0, -80}, {900, 120}).GetGameObject(), "Leaderboard", 90);

    GameObject& view = Box(panel, "View", {0.5f, 0.5f}, {0, -40}, {900, 1160}).GetGameObject();
    auto& scroll = view.AddComponent<ScrollRect>();
    RectTransform& content = RectTransform::CreateChild(view, "Content");
    // Anchored along the view's whole top edge with the pivot at the top: the width follows the
    // view and the content hangs down from there.
    content.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& list = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    list.spacing = 8;
    scroll.content = &content;
    // Twelve rows of 92 with eleven gaps of 8 come to 1192 units against a view 1160 high, so the
    // list is slightly longer than its window.
    for (int i = 0; i < 12; ++i) {
        RectTransform& row = RectTransform::CreateChild(content.GetGameObject(), "Row");
        row.SetSizeDelta({0, 92});
        GameObject& r = row.GetGameObject();
        r.AddComponent<Image>().SetSprite(Sprites::RoundedPanel(), Sprites::PanelBorder());
        Box(r, "Rank", {0, 0.5f}, {60, 0}, {80, 80}).GetGameObject().AddComponent<Image>().sprite =
            Sprites::RankMedal(i + 1);
        // The index gives each row its own strings, from Player1000 with 250 points down to
        // Player1407 with 151, so no two rows share a name or a score.
        Text& name = Label(Box(r, "Name", {0, 0.5f}, {360, 0}, {480, 80}).GetGameObject(),
                           "Player" + std::to_string(1000 + i * 37), 48);
        name.alignment = TextAnchor::MiddleLeft;
        Label(Box(r, "Score", {1, 0.5f}, {-150, 0}, {160, 80}).GetGameObject(),
              std::to_string(250 - i * 9), 48);
        Box(r, "Gender", {1, 0.5f}, {-50, 0}, {64, 64})
            .GetGameObject()
            .AddComponent<Image>()
            .sprite = i % 2 ? Sprites::FemaleIcon() : Sprites::MaleIcon();
    }

    const char* captions[] = {"PLAY", "HOME", "RESTART", "NEXT"};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at -390, -130, 130 and 390. With a width of 240 that leaves gaps of 20 and
        // keeps the row centred on the screen.
        GameObject& b =
            Box(root, "Button", {0.5f, 0}, {-390.0f + i * 260, 120}, {240, 130}).GetGameObject();
        b.AddComponent<Image>().SetSprite(Sprites::Pill(), Sprites::PillBorder());
        b.AddComponent<Button>();
        Label(b, captions[i], 52);
    }
}

// Measures a repeated fill of an unchanged screen. The engine and scene are set up outside the
// loop, and the engine has to outlive it because the UI system works on its scene.
void BM_UiDrawFullScreen(benchmark::State& state) {
    Engine engine;
    engine.RegisterScene("Bench", BuildScreen);
    engine.LoadSceneNow("Bench");
    auto& ui = UiSystem::Get();
    UiDrawList list;
    // Taking the room before the loop keeps the list's early growth out of the timing.
    list.Reserve(1024);
    ui.Fill(list);  // bakes the fonts and lays the texts out
    for (auto _ : state) {
        // Emptied before each fill, so the list holds one screen at a time and the quad counter
        // after the loop describes a single pass.
        list.Clear();
        ui.Fill(list);
        // Without a visible use of the result the compiler could drop work whose output nobody
        // reads.
        benchmark::DoNotOptimize(list.Quads().data());
    }
    state.counters["quads"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_UiDrawFullScreen)->Unit(benchmark::kMicrosecond);

// The pointer walk of a frame in which the pointer moves (it steps to and fro by a pixel).
void BM_UiPointerPass(benchmark::State& state) {
    Engine engine;
    engine.RegisterScene("Bench", BuildScreen);
    engine.LoadSceneNow("Bench");
    InputState& in = engine.InputData();
    in.pointerPosition = {270, 500};
    auto& ui = UiSystem::Get();
    ui.OnInput();
    float step = 1;
    for (auto _ : state) {
        step = -step;
        in.pointerDelta = {step, 0};
        in.pointerPosition.x += step;
        ui.OnInput();
        benchmark::DoNotOptimize(ui.PointerOverUi());
    }
}
BENCHMARK(BM_UiPointerPass)->Unit(benchmark::kMicrosecond);

// The input step of a frame in which the pointer rests over a screen that stands still.
void BM_UiPointerAtRest(benchmark::State& state) {
    Engine engine;
    engine.RegisterScene("Bench", BuildScreen);
    engine.LoadSceneNow("Bench");
    engine.InputData().pointerPosition = {270, 500};
    engine.Step();
    auto& ui = UiSystem::Get();
    for (auto _ : state) {
        ui.OnInput();
        benchmark::DoNotOptimize(ui.PointerOverUi());
    }
}
BENCHMARK(BM_UiPointerAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
