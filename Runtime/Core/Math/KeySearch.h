// Searches among the keys of an animation curve, which are in time order. Segment i lies between keys i and
// i + 1. Whatever the time, even NaN, every answer is within the stated range. Pure functions, for any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

// How many segments around a hint are tried before searching all of them.
inline constexpr int kKeySearchReach = 3;

// The number of keys earlier than `time`.
template <class Key>
int CountKeysBefore(std::span<const Key> keys, float time)
{
    return static_cast<int>(std::ranges::lower_bound(keys, time, {}, &Key::time) - keys.begin());
}

// The last key at or before `time`, else the first. There must be a key.
template <class Key>
int FindKeyAtOrBefore(std::span<const Key> keys, float time, int hint)
{
    const int last = static_cast<int>(keys.size()) - 1;
    if (keys[hint].time < time)
    {
        for (int i = hint; i < std::min(hint + kKeySearchReach, last); ++i)
        {
            if (time < keys[i + 1].time)
                return i;
        }
    }
    else
    {
        for (int i = hint; i >= 0 && i > hint - kKeySearchReach; --i)
        {
            if (keys[i].time <= time)
                return i;
        }
    }
    const auto later = std::ranges::upper_bound(keys, time, {}, &Key::time);
    return std::max(static_cast<int>(later - keys.begin()) - 1, 0);
}

// A tie goes to the earlier key. There must be a key.
template <class Key>
int FindNearestKey(std::span<const Key> keys, float time)
{
    const int next = CountKeysBefore(keys, time);
    if (next == std::ssize(keys))
        return next - 1;
    const int previous = std::max(next - 1, 0);
    return std::abs(keys[next].time - time) < std::abs(keys[previous].time - time) ? next : previous;
}

// The segment that holds `time` or ends at it, else the first or the last. There must be two keys.
template <class Key>
int FindSegment(std::span<const Key> keys, float time, int hint = 0)
{
    const int lastSegment = static_cast<int>(keys.size()) - 2;
    for (int i = hint; i <= lastSegment && i < hint + kKeySearchReach; ++i)
    {
        if (keys[i].time < time && time <= keys[i + 1].time)
            return i;
    }
    return std::clamp(CountKeysBefore(keys, time) - 1, 0, lastSegment);
}
