// How many threads this machine runs at once. Any thread.
#pragma once

#include <algorithm>
#include <thread>

inline int GetProcessorCount()
{
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}
