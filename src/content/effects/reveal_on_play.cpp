/*
 * Follows level state events while enabled, moving between a scale of zero and the size read at
 * creation.
 */
#include "content/effects/reveal_on_play.h"

#include "framework/register_event.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

namespace content {

void RevealOnPlay::OnCreate() {
    _fullScale = GetTransform().LocalScale();
    // Has to follow the read above, or the size to grow back to would be zero.
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void RevealOnPlay::OnEnable() {
    Mazlo::Tools::Events::MzEventStartListening<MzLevelStateEvent>(this);
}

void RevealOnPlay::OnDisable() {
    Mazlo::Tools::Events::MzEventStopListening<MzLevelStateEvent>(this);
}

void RevealOnPlay::OnMzEvent(MzLevelStateEvent e) {
    engine::Transform& t = GetTransform();
    // End matches neither branch, so the piece keeps its scale when a level ends.
    if (e.State == MzLevelState::Progress) {
        engine::Tweens::Get().LocalScale(t, _fullScale, duration).SetEase(engine::Ease::BackOut);
    } else if (e.State != MzLevelState::End) {
        // A growth still running would overwrite the zero scale.
        engine::Tweens::Get().KillAll(t);
        t.SetLocalScale(glm::vec3(0.0f));
    }
}

}  // namespace content
