#include "ui/merger_loading.h"

#include "platform/ui/image.h"
#include "ui/fade_panel.h"

MzMergerLoading::MzMergerLoading() {
    BindOperation("InvokeOnCompletion", [this] { InvokeOnCompletion(); });
}

void MzMergerLoading::OnEnable() {
    if (fadePanel) fadePanel->FadeOut(false);
    MzLoading::OnEnable();
    onProgressComplete.Add(this, &MzMergerLoading::OnLoadingComplete);
}

void MzMergerLoading::OnDisable() {
    MzLoading::OnDisable();
    onProgressComplete.Remove(this, &MzMergerLoading::OnLoadingComplete);
}

void MzMergerLoading::OnLoadingComplete() {
    if (sliderHandle) sliderHandle->SetEnabled(false);
    if (buildingImage) buildingImage->sprite = bigBuilding;
    Invoke("InvokeOnCompletion", kCoverDelay);
}

void MzMergerLoading::InvokeOnCompletion() {
    if (fadePanel) fadePanel->FadeIn(false);
}
