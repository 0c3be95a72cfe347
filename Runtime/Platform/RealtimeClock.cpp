#include "Platform/RealtimeClock.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<const RealtimeClock*> s_InstalledClock = nullptr;

double GetSystemSeconds()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}
} // namespace

void SetRealtimeClock(const RealtimeClock* clock)
{
    s_InstalledClock = clock;
}

double GetRealtimeSinceStartup()
{
    const RealtimeClock* clock = s_InstalledClock;
    return clock != nullptr ? clock->GetSeconds() : GetSystemSeconds();
}
