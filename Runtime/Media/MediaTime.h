// A time on a media timeline: a count of ticks at a timescale, with the flags that say whether it holds a time at
// all. Times of different timescales compare by the seconds they stand for.
#pragma once

#include <cstdint>

struct MediaTime
{
    static constexpr std::uint32_t kValid = 1;

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;
    std::int64_t epoch = 0;

    static constexpr std::int32_t kDefaultTimescale = 90000;

    static MediaTime FromSeconds(double seconds, std::int32_t timescale = kDefaultTimescale)
    {
        return {static_cast<std::int64_t>(seconds * timescale + (seconds < 0 ? -0.5 : 0.5)), timescale, kValid, 0};
    }
    static MediaTime Zero() { return {0, 1, kValid, 0}; }

    bool IsValid() const { return (flags & kValid) != 0 && timescale > 0; }
    double Seconds() const { return IsValid() ? static_cast<double>(value) / timescale : 0; }

    friend bool operator==(const MediaTime& a, const MediaTime& b) { return Compare(a, b) == 0; }
    friend bool operator<(const MediaTime& a, const MediaTime& b) { return Compare(a, b) < 0; }
    friend bool operator>(const MediaTime& a, const MediaTime& b) { return Compare(a, b) > 0; }

private:
    static int Compare(const MediaTime& a, const MediaTime& b)
    {
        // Cross-multiplied in 128 bits, so that no timescale loses precision.
        const __int128 left = static_cast<__int128>(a.value) * (b.timescale > 0 ? b.timescale : 1);
        const __int128 right = static_cast<__int128>(b.value) * (a.timescale > 0 ? a.timescale : 1);
        return left < right ? -1 : (left > right ? 1 : 0);
    }
};
