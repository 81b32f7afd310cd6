/*
 * Checks that cLomar_TIMER measures from its creation and again from Reset.
 */
#include "foundation/base/timer.h"

#include <gtest/gtest.h>

#include "platform/system/clock.h"

namespace {

TEST(Timer, MeasuresElapsedTimeFromReset) {
    cLomar_TIMER timer;
    // Zero has elapsed as soon as the timer exists. After the 20 ms sleep GetElapsedMs must report
    // at least 20. After Reset, GetElapsed starts near zero again.
    EXPECT_TRUE(timer.HasElapsed(0.0));
    platform::SleepMs(20);
    EXPECT_GE(timer.GetElapsedMs(), 20);
    EXPECT_FALSE(timer.HasElapsed(60.0));
    timer.Reset();
    const double elapsed = timer.GetElapsed();
    EXPECT_GE(elapsed, 0.0);
    EXPECT_LT(elapsed, 0.5);
}

}  // namespace
