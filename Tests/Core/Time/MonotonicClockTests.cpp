#include "Core/Time/MonotonicClock.h"

#include <gtest/gtest.h>

namespace
{
TEST(MonotonicClockTest, TicksBecomeNanosecondsByTheTimebaseAndTheClockNeverGoesBack)
{
    EXPECT_EQ(MachTimeToNanoseconds(24, {125, 3}), 1000u);
    EXPECT_EQ(MachTimeToNanoseconds(7, {1, 2}), 3u);
    // Multiplied before it is divided, so that a tick shorter than its denominator is not lost.
    EXPECT_EQ(MachTimeToNanoseconds(1, {125, 3}), 41u);

    const std::uint64_t first = GetMonotonicTicks();
    const double firstSeconds = GetMonotonicSeconds();
    EXPECT_LE(first, GetMonotonicTicks());
    EXPECT_LE(firstSeconds, GetMonotonicSeconds());
}
} // namespace
