/*
 * Tweens the object's scale between zero and a full size captured once, by whichever of the start
 * step, ScaleIn or ScaleOut comes first.
 */
#include "ui/do_scale.h"

#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

void MzDoScale::OnStart() {
    Init();
    if (runOnStart) ScaleIn();
}

void MzDoScale::Init() {
    // A later capture could take zero or a mid-tween scale for the full size.
    if (_initialized) return;
    _defaultScale = GetTransform().LocalScale();
    _initialized = true;
}

void MzDoScale::ScaleIn(std::function<void()> onComplete) {
    // Has to run before the zeroing, or zero would become the full size.
    Init();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto tween = engine::Tweens::Get()
                     .LocalScale(GetTransform(), _defaultScale, scaleInDuration)
                     .SetEase(easeIn);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void MzDoScale::ScaleOut(std::function<void()> onComplete) {
    Init();
    auto tween = engine::Tweens::Get()
                     .LocalScale(GetTransform(), glm::vec3(0.0f), scaleOutDuration)
                     .SetEase(easeOut);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}
