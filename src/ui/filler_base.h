#pragma once
// A value that runs from 0 to 1 (fill) or from 1 to 0 (unfill) over a fixed time of game time,
// with callbacks when a run ends. Subclasses copy the value onto a target (an image's fill amount,
// a canvas group's alpha).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/delegate_list.h"

class MzFillerBase : public engine::Component {
  public:
    enum class FillingState : std::int32_t { None = 0, Fill = 1, UnFill = 2 };

    // Apply valueOnStart to the target when the component starts.
    bool setValueOnStart = true;
    float valueOnStart = 0;
    float fillTime = 0.5f;
    // Start a fill when the component starts.
    bool fillOnStart = false;
    engine::DelegateList<> onFill;
    engine::DelegateList<> onUnFill;

    // Start a run from its fixed start value, abandoning one in progress without its callback.
    void Fill();
    void UnFill();

    bool Filling() const { return CanFill; }
    float Value() const { return CurrentValue; }

  protected:
    void OnStart() override;
    virtual void Init();
    void OnUpdate() override;

    // A run is in progress.
    bool CanFill = false;
    float CurrentValue = 0;

  private:
    void Begin(float from, float to, FillingState state);

    FillingState _fillState = FillingState::None;
    float _initialVal = 0;
    float _targetVal = 0;
    float _t = 0;
    double _startTime = 0;
};
