/*
 * Copies the filler's value into an image's fill amount on each update of a run.
 */
#include "ui/image_filler.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"

void MzImageFiller::Init() {
    MzFillerBase::Init();
    if (!img) img = GetGameObject().GetComponent<engine::Image>();
    if (setValueOnStart && img) img->fillAmount = valueOnStart;
}

void MzImageFiller::OnUpdate() {
    if (!CanFill) return;
    // The last update of a run clears CanFill, but its end value is still written afterwards.
    MzFillerBase::OnUpdate();
    if (img) img->fillAmount = CurrentValue;
}
