// The padding rule of stored data.
#pragma once

#include <cstddef>

inline constexpr std::size_t kStreamAlignment = 4;

// How many bytes lie between `position` and the next multiple of `alignment`, a power of two.
constexpr std::size_t GetPadding(std::size_t position, std::size_t alignment = kStreamAlignment)
{
    return -position & (alignment - 1);
}
