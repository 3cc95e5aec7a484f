/*
 * Keeps the scale read at creation as the target of the tween that OnEnable starts through Pop().
 */
#include "content/effects/pop_in.h"

#include "flow/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/particle_burst.h"
#include "platform/tween/tweens.h"

namespace content {

void PopIn::OnCreate() {
    _fullScale = GetTransform().LocalScale();
}

void PopIn::OnEnable() {
    Pop();
}

void PopIn::Pop() {
    engine::Transform& t = GetTransform();
    auto& tweens = engine::Tweens::Get();
    // A tween left over from an earlier pop would go on writing the scale against the new one.
    tweens.KillAll(t);
    t.SetLocalScale(_fullScale * fromScale);
    tweens.LocalScale(t, _fullScale, duration).SetEase(ease);
    if (engine::ParticleBurst* b = burst.Get()) b->Play();
    if (clip) MzSoundManager::Instance()->PlayFx(clip, t.Position());
}

}  // namespace content
