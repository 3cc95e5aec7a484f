#include "content/shown_in_play.h"

#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

namespace content {

void ShownInPlay::OnCreate() {
    auto* group = GetGameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
}

void ShownInPlay::OnEnable() {
    Mazlo::Tools::Events::MzEventStartListening<MzLevelStateEvent>(this);
}
void ShownInPlay::OnDisable() {
    Mazlo::Tools::Events::MzEventStopListening<MzLevelStateEvent>(this);
}

void ShownInPlay::OnMzEvent(MzLevelStateEvent e) {
    auto* group = GetGameObject().GetComponent<engine::CanvasGroup>();
    if (!group) return;
    // The End state matches neither branch, so the layer keeps its alpha when play finishes. The
    // other states hide it at once.
    if (e.State == MzLevelState::Progress)
        engine::TweenCanvasGroupAlpha(*group, 1.0f, fadeDuration);
    else if (e.State != MzLevelState::End)
        group->alpha = 0;
}

}  // namespace content
