#include "platform/core/frame_clock.h"

#include <algorithm>
#include <thread>

namespace engine {

namespace {
class SteadyFrameClock final : public FrameClock {
  public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void SleepUntil(TimePoint due) override { std::this_thread::sleep_until(due); }
};
}  // namespace

FrameClock& FrameClock::Steady() {
    static SteadyFrameClock clock;
    return clock;
}

SwapInterval ChooseSwapInterval(const std::function<bool(int)>& trySwapInterval) {
    for (SwapInterval i : {SwapInterval::Adaptive, SwapInterval::Vsync})
        if (trySwapInterval(static_cast<int>(i))) return i;
    trySwapInterval(static_cast<int>(SwapInterval::Immediate));
    return SwapInterval::Immediate;
}

int FrameRateCap(int targetFrameRate, int displayRefreshRate) {
    const int target = std::max(targetFrameRate, 0);
    const int display = std::max(displayRefreshRate, 0);
    if (target == 0) return display;
    if (display == 0) return target;
    return std::min(target, display);
}

FrameClock::TimePoint NextFrameDue(FrameClock::TimePoint last, int frameRateCap, bool hidden) {
    if (hidden) return last + kHiddenFrameWait;
    if (frameRateCap <= 0) return last;
    return last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(1.0 / frameRateCap));
}

}  // namespace engine
