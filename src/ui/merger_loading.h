#pragma once
// The merge mode's loading screen: uncovers the screen when it opens, shows the finished building
// when the bar is full and covers the screen again half a second later.

#include "flow/loading.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace engine {
class Image;
}
class MzFadePanel;

class MzMergerLoading : public MzLoading {
  public:
    engine::Ref<engine::Image> buildingImage;
    engine::Ref<engine::Image> sliderHandle;
    // Shown in buildingImage when loading completes.
    engine::TexturePtr bigBuilding;
    engine::Ref<MzFadePanel> fadePanel;

    static constexpr float kCoverDelay = 0.5f;

    MzMergerLoading();

    void OnLoadingComplete();
    void InvokeOnCompletion();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
