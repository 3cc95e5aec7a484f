#include "flow/global_time_manager.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"
#include "platform/core/time.h"
#include "platform/core/unknown_value.h"

using namespace Mazlo::Tools::Events;

namespace {
void Apply(float timeScale, float fixedStep) {
    engine::Time::SetTimeScale(timeScale);
    engine::Time::SetFixedDeltaTime(fixedStep);
}
}  // namespace

// Invoke finds its target by this text, so it must match the name used in the timed variants.
MzGlobalTimeManager::MzGlobalTimeManager() {
    BindOperation("DoRealtime", [this] { DoRealtime(); });
}

void MzGlobalTimeManager::OnStart() {
    Apply(1, kFixedStep);
}

void MzGlobalTimeManager::OnEnable() {
    MzEventStartListening<MzGlobalTimeManagerEvent>(this);
}

void MzGlobalTimeManager::OnDisable() {
    MzEventStopListening<MzGlobalTimeManagerEvent>(this);
}

void MzGlobalTimeManager::DoSlowMotion() {
    // With the default factor the step is 0.05 * 0.02 = 0.001 of game time, which still lasts 0.02
    // seconds of real time.
    Apply(slowDownFactor, slowDownFactor * kFixedStep);
}

void MzGlobalTimeManager::DoSlowMotion(float normalizeAfter) {
    DoSlowMotion();
    Invoke("DoRealtime", normalizeAfter);
}

void MzGlobalTimeManager::DoFastMotion() {
    // The step keeps its length, so a factor of 2 doubles the physics steps per real second from
    // 50 to 100.
    Apply(fastFactor, kFixedStep);
}

void MzGlobalTimeManager::DoFastMotion(float normalizeAfter) {
    DoFastMotion();
    Invoke("DoRealtime", normalizeAfter);
}

void MzGlobalTimeManager::DoRealtime() {
    Apply(1, kFixedStep);
}

void MzGlobalTimeManager::StopTime() {
    Apply(0, kFixedStep);
}

void MzGlobalTimeManager::OnMzEvent(MzGlobalTimeManagerEvent e) {
    switch (e.Event) {
        case GlobalTimeEvents::DoSlowMotion:
            if (e.NormalizeTime > 0)
                DoSlowMotion(e.NormalizeTime);
            else
                DoSlowMotion();
            return;
        case GlobalTimeEvents::DoFastMotion:
            if (e.NormalizeTime > 0)
                DoFastMotion(e.NormalizeTime);
            else
                DoFastMotion();
            return;
        case GlobalTimeEvents::DoRealTime:
            DoRealtime();
            return;
        case GlobalTimeEvents::StopTime:
            StopTime();
            return;
    }
    engine::ThrowUnknownValue("Event", e.Event);
}
