#include "ui/filler_base.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/time.h"
#include "platform/core/unknown_value.h"

void MzFillerBase::OnStart() {
    Init();
}

void MzFillerBase::Init() {
    CurrentValue = valueOnStart;
    // Fill puts CurrentValue back to 0, whatever valueOnStart is.
    if (fillOnStart) Fill();
}

void MzFillerBase::Begin(float from, float to, FillingState state) {
    _fillState = FillingState::None;
    CanFill = false;
    CurrentValue = from;
    _initialVal = from;
    _targetVal = to;
    _t = 0;
    _startTime = engine::Time::TimeSinceStart();
    _fillState = state;
    CanFill = true;
}

void MzFillerBase::Fill() {
    Begin(0, 1, FillingState::Fill);
}

void MzFillerBase::UnFill() {
    Begin(1, 0, FillingState::UnFill);
}

void MzFillerBase::OnUpdate() {
    if (!CanFill) return;
    _t += engine::Time::DeltaTime() / fillTime;
    CurrentValue = _initialVal + (_targetVal - _initialVal) * std::clamp(_t, 0.0f, 1.0f);
    if (engine::Time::TimeSinceStart() - _startTime > fillTime) {
        CanFill = false;
        switch (_fillState) {
            case FillingState::Fill:
                onFill.Invoke();
                break;
            case FillingState::UnFill:
                onUnFill.Invoke();
                break;
            case FillingState::None:
                break;
            default:
                engine::ThrowUnknownValue("_fillState", _fillState);
        }
        _fillState = FillingState::None;
    }
}
