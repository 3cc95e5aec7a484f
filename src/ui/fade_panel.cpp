/*
 * Fades an overlay image by tweening its alpha, one tween at a time. Both directions kill the
 * running tween, enable the panel, put alpha at the start value, and then either jump to the end
 * value or start a timed tween. Without an image the panel is still enabled and an error is
 * logged.
 */
#include "ui/fade_panel.h"

#include "platform/core/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

void MzFadePanel::SetAlpha(float alpha) {
    if (image) image->color.a = alpha;
}

void MzFadePanel::FadeIn(bool fadeInImmediately) {
    // A fade still running would go on writing its own alpha (and a fade-out would hide the
    // overlay at its end): the new fade takes over.
    _fade.Kill();
    EnablePanel();
    SetAlpha(0);
    if (!image) {
        engine::Log::Error("MzFadePanel \"{}\" has no image to fade", GetGameObject().Name);
        return;
    }
    if (fadeInImmediately) {
        SetAlpha(1);
        return;
    }
    engine::Image* img = image.Get();
    _fade = engine::Tweens::Get().Fade(
        engine::Ref<engine::Tracked>(img), [img] { return img->color; },
        [img](const glm::vec4& c) { img->color = c; }, 1.0f, fadeInTime);
}

void MzFadePanel::FadeOut(bool fadeOutImmediately) {
    _fade.Kill();
    EnablePanel();
    SetAlpha(1);
    if (!image) {
        engine::Log::Error("MzFadePanel \"{}\" has no image to fade", GetGameObject().Name);
        return;
    }
    if (fadeOutImmediately) {
        SetAlpha(0);
        return;
    }
    engine::Image* img = image.Get();
    // The panel can be gone when the tween ends, so the callback tests a reference instead of
    // using a bare this.
    engine::Ref<MzFadePanel> self(this);
    _fade = engine::Tweens::Get()
                .Fade(
                    engine::Ref<engine::Tracked>(img), [img] { return img->color; },
                    [img](const glm::vec4& c) { img->color = c; }, 0.0f, fadeOutTime)
                .OnComplete([self] {
                    if (self) self->DisablePanel();
                });
}
