#pragma once
// How the game's own frames are timed wherever the game runs (the desktop and the page): the
// `--time-fight` and `--time-match` runs, which the browser test holds against the native
// benchmarks of the same frames. One rule for every such run:
// - the frames are cut into up to five parts of nearly equal length and the figure is the median
//   of the parts' mean frames (one slow part, a page's garbage collection or a neighbour's burst,
//   does not move it);
// - a part is timed a stretch at a time, at most 180 frames a stretch, each stretch timed whole by
//   the run's own clock (a page's clock is too coarse for one frame);
// - when the timed state has ended after a frame (the match is over, the fight has gone its three
//   seconds), the stretch ends there and, when frames are left, the state is set up again untimed.

#include <functional>

namespace mz::app {

// What a run times: one frame, whether the timed state still holds after it, and how it is set up
// again (untimed) when it does not.
struct TimedFrames {
    std::function<void()> step;
    std::function<bool()> holds;
    std::function<void()> restart;
};

struct FrameTiming {
    double medianUs = 0;  // median over the parts of the mean frame, microseconds
    int frames = 0;
    int parts = 0;
    int restarts = 0;  // times the timed state was set up again
};

// Times `frames` frames (at least 1) of `run` by the rule above.
FrameTiming TimeFrames(int frames, const TimedFrames& run);

}  // namespace mz::app
