// The engine's pseudo-random numbers: a four-word xorshift generator. Scripts draw from one shared instance that
// is seeded from the clock at start-up. A plain value that anyone may copy; a thread needs its own.
#pragma once

#include <array>
#include <cstdint>

class Random
{
public:
    explicit Random(std::uint32_t seed = 0) { SetSeed(seed); }

    // The same seed always gives the same sequence.
    void SetSeed(std::uint32_t seed);

    // The next raw 32 bits.
    std::uint32_t Get();

    // 0 to 1, both included; 1 comes only from the largest 23-bit value.
    float GetFloat();

    // min * u + max * (1 - u) for the next GetFloat u, so both ends can come out, in either order.
    float Range(float min, float max);

    // At least min and below max; when min > max, above max and at most min; min when they are equal. The span
    // may be the whole int range.
    int RangeInt(int min, int max);

private:
    std::array<std::uint32_t, 4> m_State{};
};

// The one generator that scripts draw from, seeded from the clock in seconds when first asked for. Main thread only.
Random& GetSharedRandom();
