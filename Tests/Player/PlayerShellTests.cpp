#include "Player/PlayerShell.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// The pace of the display tick from the first frame: no rate set, or one at most 0, gives every second refresh, where
// the same value set while running gives every refresh (DisplayLinkTests).
TEST(FrameIntervalTests, AtStartUpNoRateOrOneAtMostZeroTicksEverySecondRefresh)
{
    for (const auto& [rate, interval] :
         {std::pair{-1, 2}, {0, 2}, {-7, 2}, {30, 2}, {25, 2}, {45, 1}, {60, 1}, {100, 1}, {20, 3}, {1, 60}})
        EXPECT_EQ(GetFrameIntervalForTargetFrameRate(rate), interval) << rate;
}
} // namespace
