/*
 * Builds a progress screen whose bar is driven by code. The slider's fill and handle rects are
 * created inside inset areas and then handed to the slider, and MzLoading on the same object gets
 * a pointer to that slider. The title is tied to the loading only through the completion event,
 * which swaps its text.
 */
#include "content/loading_scene.h"

#include "content/ui_kit.h"
#include "flow/loading.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace content {

namespace P = ui::Palette;

void BuildLoadingScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.Tag = "MainCamera";
    cameraObject.AddComponent<engine::Camera>().backgroundColor = P::Night;

    engine::GameObject& canvas = ui::Canvas(scene, "LoadingCanvas");
    ui::Gradient(canvas, "Backdrop", {0.09f, 0.2f, 0.5f, 1}, P::Night);
    ui::Icon(ui::Rect(canvas, "Ball", {0.5f, 0.6f}, {0, 0}, {300, 300}).GetGameObject(),
             ui::FootballIcon());
    ui::LabelStyle titleStyle;
    titleStyle.size = 96;
    titleStyle.shadow = {0, -8};
    engine::Text& title =
        ui::Label(canvas, "Title", {0.5f, 0.47f}, {0, 0}, {900, 120}, "LOADING...", titleStyle);

    constexpr glm::vec2 kBar{780, 72};
    auto& sliderObject =
        ui::Rect(canvas, "ProgressBar", {0.5f, 0.36f}, {0, 0}, kBar).GetGameObject();
    ui::Pill(sliderObject, {0, 0, 0, 0.35f}, kBar.y);
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    // Progress comes from code alone, so the player must not be able to drag the bar.
    slider.SetInteractable(false);
    slider.transition = engine::SelectableTransition::None;

    auto& fillArea = ui::Stretched(sliderObject, "FillArea", 10);
    auto& fill = engine::RectTransform::CreateChild(fillArea.GetGameObject(), "Fill");
    // The area is inset by 10 on each side, so the pill is 72 - 20 = 52 high; change the inset and
    // this height together.
    ui::Pill(fill.GetGameObject(), P::Gold, kBar.y - 20);
    slider.fillRect = &fill;

    auto& handleArea = ui::Stretched(sliderObject, "HandleArea", 10);
    auto& handle = engine::RectTransform::CreateChild(handleArea.GetGameObject(), "Handle");
    handle.SetSizeDelta({116, 116});
    ui::Icon(handle.GetGameObject(), ui::FootballIcon());
    slider.handleRect = &handle;

    auto& loading = sliderObject.AddComponent<MzLoading>();
    loading.slider = &slider;
    // The label is held through a Ref and tested, because a plain reference would dangle if the
    // title were destroyed before the event fires.
    loading.onProgressComplete.Add(&title, "ready", [t = engine::Ref<engine::Text>(title)] {
        if (t) t->SetText("READY!");
    });
}

}  // namespace content
