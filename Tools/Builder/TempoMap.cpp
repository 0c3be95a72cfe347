/*
 * Converts beats to seconds by adding up the stretches between tempo changes.
 */
#include "Tools/Builder/TempoMap.h"

namespace
{
constexpr double kSecondsPerMinute = 60;
}

double TempoMap::GetSeconds(double beat) const
{
    double seconds = 0;
    for (std::size_t index = 0; index < m_Changes.size(); ++index)
    {
        const TempoChange& change = m_Changes[index];
        const bool isLast = index + 1 == m_Changes.size() || beat <= m_Changes[index + 1].beat;
        const double until = isLast ? beat : m_Changes[index + 1].beat;
        // With 120 from beat 0 and 60 from beat 4, beat 6 falls at 2 + 2 = 4 seconds.
        seconds += (until - change.beat) * kSecondsPerMinute / change.bpm;
        if (isLast)
            break;
    }
    return seconds;
}
