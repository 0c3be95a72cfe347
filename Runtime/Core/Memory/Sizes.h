// Size arithmetic for allocators. Results that would wrap stick at the largest size instead, which every allocator
// refuses, so a sum or product needs no check of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// The largest block that an engine allocator hands out; block headers keep the size in 31 bits.
inline constexpr std::size_t kMaxAllocationSize = std::numeric_limits<std::int32_t>::max();

constexpr std::size_t SaturatingAdd(std::size_t a, std::size_t b)
{
    std::size_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::size_t>::max() : sum;
}

constexpr std::size_t SaturatingMultiply(std::size_t a, std::size_t b)
{
    std::size_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::size_t>::max() : product;
}

// The distance from `value` up to the next multiple of `step`, which need not be a power of two.
constexpr std::size_t PaddingToMultiple(std::size_t value, std::size_t step)
{
    return (step - value % step) % step;
}

constexpr std::size_t RoundUpToMultiple(std::size_t value, std::size_t step)
{
    return SaturatingAdd(value, PaddingToMultiple(value, step));
}
