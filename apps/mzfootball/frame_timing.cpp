#include "mzfootball/frame_timing.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace mz::app {

namespace {

constexpr int kParts = 5;
constexpr int kStretch = 180;

}  // namespace

FrameTiming TimeFrames(int frames, const TimedFrames& run) {
    using Clock = std::chrono::steady_clock;
    FrameTiming timing;
    timing.frames = std::max(1, frames);
    timing.parts = std::min(kParts, timing.frames);
    std::vector<double> means;
    means.reserve(static_cast<std::size_t>(timing.parts));
    int done = 0;
    for (int part = 0; part < timing.parts; ++part) {
        const int partFrames = (timing.frames * (part + 1)) / timing.parts - done;
        Clock::duration spent{};
        for (int inPart = 0; inPart < partFrames;) {
            const int stretch = std::min(kStretch, partFrames - inPart);
            int stepped = 0;
            bool ended = false;
            const Clock::time_point began = Clock::now();
            while (stepped < stretch && !ended) {
                run.step();
                ++stepped;
                ended = !run.holds();
            }
            spent += Clock::now() - began;
            inPart += stepped;
            if (ended && done + inPart < timing.frames) {
                run.restart();
                ++timing.restarts;
            }
        }
        done += partFrames;
        means.push_back(std::chrono::duration<double, std::micro>(spent).count() / partFrames);
    }
    std::sort(means.begin(), means.end());
    const std::size_t mid = means.size() / 2;
    timing.medianUs = means.size() % 2 ? means[mid] : (means[mid - 1] + means[mid]) / 2;
    return timing;
}

}  // namespace mz::app
