/*
 * Gives real time from the installed clock, or from the system's monotonic clock while the pointer
 * is null.
 */
#include "Platform/RealtimeClock.h"

#include "Core/Time/MonotonicClock.h"

#include <atomic>

namespace
{
std::atomic<const RealtimeClock*> s_InstalledClock = nullptr;

double GetSystemSeconds()
{
    static const double s_Start = GetMonotonicSeconds();
    return GetMonotonicSeconds() - s_Start;
}
} // namespace

void SetRealtimeClock(const RealtimeClock* clock)
{
    s_InstalledClock = clock;
}

double GetRealtimeSinceStartup()
{
    // Loaded once, so the null test and the call see the same pointer.
    const RealtimeClock* clock = s_InstalledClock;
    return clock != nullptr ? clock->GetSeconds() : GetSystemSeconds();
}
