// The frame timing rule shared by the `--time-fight` and `--time-match` runs: every frame asked
// for is stepped once, the timed state is set up again right after the frame that ended it (never
// after the last frame), and the frames are cut into up to five parts.

#include <gtest/gtest.h>

#include <vector>

#include "mzfootball/frame_timing.h"

namespace {

TEST(FrameTimingTest, StepsEveryFrameAndRestartsWhereTheStateEnds) {
    struct Case {
        int frames;
        int lasts;  // frames the timed state holds for
        int parts;
        int restarts;
    };
    for (const Case c : {Case{1, 1000, 1, 0}, Case{3, 1000, 3, 0}, Case{1800, 180, 5, 9},
                         Case{1000, 7, 5, 142}, Case{700, 1, 5, 699}, Case{361, 361, 5, 0}}) {
        int stepped = 0;
        int sinceStart = 0;
        std::vector<int> restartedAfter;
        const mz::app::FrameTiming t =
            mz::app::TimeFrames(c.frames, {.step =
                                               [&] {
                                                   ++stepped;
                                                   ++sinceStart;
                                               },
                                           .holds = [&] { return sinceStart < c.lasts; },
                                           .restart =
                                               [&] {
                                                   restartedAfter.push_back(stepped);
                                                   sinceStart = 0;
                                               }});
        EXPECT_EQ(stepped, c.frames) << c.frames << "/" << c.lasts;
        EXPECT_EQ(t.frames, c.frames);
        EXPECT_EQ(t.parts, c.parts);
        EXPECT_EQ(t.restarts, c.restarts);
        ASSERT_EQ(static_cast<int>(restartedAfter.size()), c.restarts);
        for (std::size_t i = 0; i < restartedAfter.size(); ++i)
            EXPECT_EQ(restartedAfter[i], c.lasts * static_cast<int>(i + 1))
                << c.frames << "/" << c.lasts;
        EXPECT_GE(t.medianUs, 0.0);
    }
}

}  // namespace
