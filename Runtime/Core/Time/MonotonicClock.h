// A clock for measuring how long something took. It never runs backwards and its zero is arbitrary. Any thread.
#pragma once

#include <cstdint>

// Nanoseconds per tick, as a fraction.
struct Timebase
{
    std::uint64_t numerator;
    std::uint64_t denominator;
};

constexpr Timebase kMonotonicTimebase = {1, 1};

std::uint64_t GetMonotonicTicks();
double GetMonotonicSeconds();

constexpr std::uint64_t MachTimeToNanoseconds(std::uint64_t ticks, Timebase timebase = kMonotonicTimebase)
{
    return ticks * timebase.numerator / timebase.denominator;
}
