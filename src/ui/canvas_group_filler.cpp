/*
 * Copies the filler's value into a canvas group's alpha on each update of a run.
 */
#include "ui/canvas_group_filler.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

void MzCanvasGroupFiller::Init() {
    MzFillerBase::Init();
    if (!canvasGroup) canvasGroup = GetGameObject().GetComponent<engine::CanvasGroup>();
    if (setValueOnStart && canvasGroup) canvasGroup->alpha = valueOnStart;
}

void MzCanvasGroupFiller::OnUpdate() {
    if (!CanFill) return;
    // May clear CanFill on the last frame, yet the final value is still written below.
    MzFillerBase::OnUpdate();
    if (canvasGroup) canvasGroup->alpha = CurrentValue;
}
