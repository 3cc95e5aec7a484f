/*
 * Builds each tween from a getter, a setter, an end value and a duration and hands it to the
 * shared tween system. The closures hold raw pointers, so each tween is also given a Ref to an
 * owner: the widget itself or, for rectangles, the game object.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace engine {

Tween TweenGraphicColor(Graphic& graphic, const glm::vec4& to, float duration) {
    // The closures outlive this call, so they copy a pointer instead of capturing the reference
    // parameter.
    Graphic* g = &graphic;
    return Tweens::Get().Color(
        Ref<Tracked>(g), [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, to,
        duration);
}

Tween TweenGraphicAlpha(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::Get().Fade(
        Ref<Tracked>(g), [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, alpha,
        duration);
}

Tween TweenImageFill(Image& image, float fillAmount, float duration) {
    Image* i = &image;
    return Tweens::Get().Value<float>(
        Ref<Tracked>(i), [i] { return i->fillAmount; }, [i](const float& v) { i->fillAmount = v; },
        fillAmount, duration);
}

Tween TweenCanvasGroupAlpha(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::Get().Value<float>(
        Ref<Tracked>(g), [g] { return g->alpha; }, [g](const float& v) { g->alpha = v; }, alpha,
        duration);
}

Tween TweenSliderValue(Slider& slider, float value, float duration) {
    Slider* s = &slider;
    // Steps through SetValue, so whatever the slider does on a change happens along the way too.
    return Tweens::Get().Value<float>(
        Ref<Tracked>(s), [s] { return s->Value(); }, [s](const float& v) { s->SetValue(v); }, value,
        duration);
}

Tween TweenAnchoredPosition(RectTransform& rect, const glm::vec2& to, float duration) {
    RectTransform* r = &rect;
    // The owner is the object while the closures use its rectangle, so the object has to keep this
    // same transform for as long as the tween runs.
    return Tweens::Get().Value<glm::vec2>(
        Ref<Tracked>(&rect.GetGameObject()), [r] { return r->AnchoredPosition(); },
        [r](const glm::vec2& p) { r->SetAnchoredPosition(p); }, to, duration);
}

Tween TweenUiJump(RectTransform& rect, const glm::vec3& to, float height, int jumps,
                  float duration) {
    RectTransform* r = &rect;
    // Drives Position(), so a target read from AnchoredPosition() does not fit here.
    return Tweens::Get().Jump(
        Ref<Tracked>(&rect.GetGameObject()), [r] { return r->Position(); },
        [r](const glm::vec3& p) { r->SetPosition(p); }, to, height, jumps, duration);
}

}  // namespace engine
