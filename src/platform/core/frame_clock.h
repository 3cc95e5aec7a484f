#pragma once
// The real clock the frame loop paces itself by, and the loop's pacing decisions. The decisions
// are plain functions of the game's target, the display's rate and the window's state, so they
// hold the same under a test's clock as under the steady clock.
//
// How a real-clock frame is paced:
//   - a shown window: the next frame starts no sooner than one frame of the cap after the last
//     (the cap is the game's target frame rate, never above the display's refresh rate);
//   - a minimised or hidden window: nothing is drawn, and the loop waits up to kHiddenFrameWait
//     for input (the window wakes it at once when it comes back) instead of spinning;
//   - no display (headless, offscreen): no cap of the display's own.
// The virtual clock never waits: headless runs and tests go as fast as they can.

#include <chrono>
#include <functional>

namespace engine {

class FrameClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~FrameClock() = default;
    virtual TimePoint Now() = 0;
    virtual void SleepUntil(TimePoint due) = 0;
    // The process's steady clock.
    static FrameClock& Steady();
};

// How presenting a frame waits for the display.
enum class SwapInterval : int { Adaptive = -1, Immediate = 0, Vsync = 1 };

// Adaptive vsync (a late frame is shown at once instead of a whole refresh later), else plain
// vsync, else none. `trySwapInterval(n)` asks the display for interval n and says whether it took
// it.
SwapInterval ChooseSwapInterval(const std::function<bool(int)>& trySwapInterval);

// Frames a second the real clock never exceeds: the game's target (<= 0: none), and never more
// than the display's refresh rate (<= 0: no display). 0: no cap at all.
int FrameRateCap(int targetFrameRate, int displayRefreshRate);

// The longest a hidden window's frame waits for input before the loop runs (so requests in flight
// still complete).
inline constexpr std::chrono::milliseconds kHiddenFrameWait{250};

// When the next frame may start, given when the last one started (`last` itself when nothing
// holds it back).
FrameClock::TimePoint NextFrameDue(FrameClock::TimePoint last, int frameRateCap, bool hidden);

}  // namespace engine
