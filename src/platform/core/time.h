#pragma once
// Frame timing of the running engine. Scaled values stop when the time scale is 0; unscaled ones
// follow the clock (real for play, virtual for headless runs and tests).

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // unscaled seconds since start
    float deltaTime = 0;      // scaled frame time
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // scaled seconds per physics step
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;    // -1: as fast as the display allows
    int displayRefreshRate = 0;  // 0: no display (headless, offscreen): no cap of its own
    std::uint64_t frameCount = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
};

class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double TimeSinceStart();  // scaled
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static std::uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
