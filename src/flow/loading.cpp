/*
 * Turns progress payloads into slider values through a one-way state, from Nothing to Progress to
 * Complete, which OnEnable resets.
 */
#include "flow/loading.h"

#include "framework/register_event.h"
#include "platform/ui/slider.h"

using namespace Mazlo::Tools::Events;

void MzLoading::OnEnable() {
    State = LoadingState::Nothing;
    UpdateProgress(0);
    MzEventStartListening<MzLoadingEvent>(this);
}

void MzLoading::OnDisable() {
    MzEventStopListening<MzLoadingEvent>(this);
}

void MzLoading::OnMzEvent(MzLoadingEvent e) {
    UpdateProgress(e.Progress);
}

void MzLoading::UpdateProgress(float progress) {
    if (State == LoadingState::Complete) return;
    if (State == LoadingState::Nothing) State = LoadingState::Progress;
    if (slider) slider->SetValue(progress);
    if (progress >= kCompleteAt && State == LoadingState::Progress) {
        // The state changes before the callbacks run, so a progress update made from one of them
        // returns at the top.
        State = LoadingState::Complete;
        if (slider) slider->SetValue(1);
        onProgressComplete.Invoke();
    }
}
