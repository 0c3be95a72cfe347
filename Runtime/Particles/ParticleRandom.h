// The particle system's random numbers: a four-word xorshift generator, and the stateless per-particle form that
// gives a particle the same value for a property in every step. Results are defined in wrapping 32-bit arithmetic
// and single-precision floats, so they repeat exactly on every machine. Plain data; any thread.
#pragma once

#include <bit>
#include <cstdint>

class ParticleRandom
{
public:
    ParticleRandom() { SetSeed(0); }
    explicit ParticleRandom(std::uint32_t seed) { SetSeed(seed); }

    void SetSeed(std::uint32_t seed)
    {
        m_X = seed;
        m_Y = m_X * kSeedMultiplier + 1;
        m_Z = m_Y * kSeedMultiplier + 1;
        m_W = m_Z * kSeedMultiplier + 1;
    }

    std::uint32_t Next()
    {
        const std::uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return m_W;
    }

    // A float in [0, 1]: only the largest 23-bit value rounds up to 1, so a user that indexes with it clamps.
    float NextFloat() { return ToUnitFloat(Next()); }

    // The low 23 bits of `value` as a float in [0, 1].
    static float ToUnitFloat(std::uint32_t value)
    {
        return static_cast<float>(value & kMantissaMask) * std::bit_cast<float>(kUnitScaleBits);
    }

    // The first value of a generator seeded with `seed` + `salt`, without running one.
    static std::uint32_t FirstValue(std::uint32_t seed, std::uint32_t salt)
    {
        const std::uint32_t x = seed + salt;
        const std::uint32_t w = x * kThirdPowerOfMultiplier + kSeedChainOffset;
        const std::uint32_t t = x ^ (x << 11);
        return t ^ (t >> 8) ^ w ^ (w >> 19);
    }

    // A particle's random float for the property with `salt`: the same in every step of its life.
    static float ParticleValue(std::uint32_t seed, std::uint32_t salt) { return ToUnitFloat(FirstValue(seed, salt)); }

private:
    static constexpr std::uint32_t kSeedMultiplier = 1812433253u;
    // kSeedMultiplier cubed, and 1 + kSeedMultiplier + kSeedMultiplier squared, both modulo 2^32: the fourth word
    // of a fresh seed in one step.
    static constexpr std::uint32_t kThirdPowerOfMultiplier = 1790253981u;
    static constexpr std::uint32_t kSeedChainOffset = 1900727103u;
    static constexpr std::uint32_t kMantissaMask = 0x7FFFFFu;
    // Just above 2^-23.
    static constexpr std::uint32_t kUnitScaleBits = 0x34000001u;

    std::uint32_t m_X;
    std::uint32_t m_Y;
    std::uint32_t m_Z;
    std::uint32_t m_W;
};

static_assert(static_cast<std::uint32_t>(1812433253ull * 1812433253ull * 1812433253ull) == 1790253981u);
