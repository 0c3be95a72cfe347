// The source of real time for the whole engine. It is the system's monotonic clock unless a
// driver installs its own, which is how a stepped run repeats exactly. A clock is read from
// any thread.
#pragma once

class RealtimeClock
{
public:
    virtual ~RealtimeClock() = default;

    // Seconds since start-up. Never decreases.
    virtual double GetSeconds() const = 0;
};

// Makes `clock` the source of real time until another is set; null returns to the system's
// clock. The caller keeps `clock` alive meanwhile. Clocks do not share an origin, so set it
// before anything has noted a time.
void SetRealtimeClock(const RealtimeClock* clock);

// Seconds on the current clock. The system's clock counts from its first reading.
double GetRealtimeSinceStartup();
