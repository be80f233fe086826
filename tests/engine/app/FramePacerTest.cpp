#include "engine/app/FramePacer.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using Engine::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacer, SleepsToTheRefreshOnlyWhenPresentingDidNotWait) {
    FramePacer pacer(50.0);
    ASSERT_EQ(pacer.Period(), 20ms);
    FramePacer::Clock::time_point now{};

    // A swap that returns at once: each frame sleeps out the rest of its refresh.
    EXPECT_EQ(pacer.SleepAfterFrame(now), 20ms);
    now += 20ms + 3ms;
    EXPECT_EQ(pacer.SleepAfterFrame(now), 17ms);
    // A swap that waited for the display: the frame already took its refresh.
    now += 17ms + 20ms;
    EXPECT_EQ(pacer.SleepAfterFrame(now), 0ms);
    now += 19950us;
    EXPECT_EQ(pacer.SleepAfterFrame(now), 0ms) << "a display's jitter is not slept";
    // After a stall the beat moves on; there is no burst of unpaced frames to catch up.
    now += 500ms;
    EXPECT_EQ(pacer.SleepAfterFrame(now), 0ms);
    now += 2ms;
    EXPECT_EQ(pacer.SleepAfterFrame(now), 18ms);
}

TEST(FramePacer, AnUnknownRefreshRateCountsAsSixtyHertz) {
    for (const double hz : {0.0, -1.0})
        EXPECT_EQ(FramePacer(hz).Period(), std::chrono::nanoseconds(16666666));
}

} // namespace
