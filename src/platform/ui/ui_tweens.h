#pragma once
// Tweens of UI values, made by the engine's tween system (scaled game time; they die quietly with
// the widget or object they animate).
//
//   TweenGraphicAlpha(fadeImage, 1, 0.5f);
//   TweenCanvasGroupAlpha(group, 0, 0.3f).OnComplete([&] { panel.SetActive(false); });

#include <glm/glm.hpp>

#include "platform/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// The colour of an image or a text.
Tween TweenGraphicColor(Graphic& graphic, const glm::vec4& to, float duration);
// Only the alpha of an image's or text's colour; red, green and blue stay.
Tween TweenGraphicAlpha(Graphic& graphic, float alpha, float duration);
Tween TweenImageFill(Image& image, float fillAmount, float duration);
Tween TweenCanvasGroupAlpha(CanvasGroup& group, float alpha, float duration);
Tween TweenSliderValue(Slider& slider, float value, float duration);
Tween TweenAnchoredPosition(RectTransform& rect, const glm::vec2& to, float duration);
// A hop of a UI rectangle to `to` (world position: screen pixels on a screen-space canvas).
Tween TweenUiJump(RectTransform& rect, const glm::vec3& to, float height, int jumps,
                  float duration);

}  // namespace engine
