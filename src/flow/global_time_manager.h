#pragma once
// Applies the time-scale requests of the event bus: slow motion, fast motion, real time and a full
// stop, each optionally returning to real time after a delay counted in game time.

#include "framework/events.h"
#include "platform/core/component.h"

class MzGlobalTimeManager
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<MzGlobalTimeManagerEvent> {
  public:
    // Normal length of a physics step, in game time.
    static constexpr float kFixedStep = 0.02f;

    float slowDownFactor = 0.05f;
    float fastFactor = 2;

    MzGlobalTimeManager();

    // Slow motion steps physics at the same share of real time, so bodies still move smoothly.
    void DoSlowMotion();
    void DoSlowMotion(float normalizeAfter);
    void DoFastMotion();
    void DoFastMotion(float normalizeAfter);
    void DoRealtime();
    void StopTime();

    void OnMzEvent(MzGlobalTimeManagerEvent e) override;

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};
