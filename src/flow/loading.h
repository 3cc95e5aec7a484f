#pragma once
// The progress bar of the loading screen: follows the loading events of the game manager's
// scene-loading routine and raises its completion callbacks once when the bar is full.

#include <cstdint>

#include "framework/events.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"

namespace engine {
class Slider;
}

class MzLoading : public engine::Component,
                  public Mazlo::Tools::Events::IMzEventListener<MzLoadingEvent> {
  public:
    enum class LoadingState : std::int32_t { Nothing = 0, Progress = 1, Complete = 2 };

    // The bar, 0 to 1.
    engine::Ref<engine::Slider> slider;
    // Raised once when the bar reaches the end.
    engine::DelegateList<> onProgressComplete;
    LoadingState State = LoadingState::Nothing;

    // The bar counts as full from here, the same point at which the loading routine lets go.
    static constexpr float kCompleteAt = 0.99f;

    void OnMzEvent(MzLoadingEvent e) override;
    // Ignored once complete, until the component is enabled again.
    virtual void UpdateProgress(float progress);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
