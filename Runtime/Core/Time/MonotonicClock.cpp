/*
 * Reads the steady clock as whole nanoseconds and derives the seconds from those same ticks
 * through the timebase.
 */
#include "Core/Time/MonotonicClock.h"

#include <chrono>

std::uint64_t GetMonotonicTicks()
{
    return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double GetMonotonicSeconds()
{
    const std::chrono::nanoseconds time(MachTimeToNanoseconds(GetMonotonicTicks()));
    return std::chrono::duration<double>(time).count();
}
