#pragma once
// The full-screen overlay that covers the screen between levels: FadeIn turns it opaque, FadeOut
// turns it transparent and then hides it. Both start from a fixed alpha, so a fade that interrupts
// another jumps to its own start value and takes over from it.

#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "ui/ui_panel.h"

namespace engine {
class Image;
}

class MzFadePanel : public MzUIPanel {
  public:
    // Its alpha is animated; red, green and blue stay as set in the scene.
    engine::Ref<engine::Image> image;
    float fadeInTime = 0.5f;
    float fadeOutTime = 0.5f;

    void FadeIn(bool fadeInImmediately);
    void FadeOut(bool fadeOutImmediately);

  private:
    void SetAlpha(float alpha);

    engine::Tween _fade;
};
