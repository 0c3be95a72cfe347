#include "Core/Math/Random.h"

#include <ctime>

namespace
{
constexpr std::uint32_t kSeedMultiplier = 1812433253u;
constexpr std::uint32_t kMantissaMask = 0x7FFFFFu;
// The float just above 2^-23, so that the largest 23-bit value reaches exactly 1.
constexpr float kMantissaScale = 0x1.000002p-23f;
} // namespace

void Random::SetSeed(std::uint32_t seed)
{
    m_State[0] = seed;
    for (std::size_t i = 1; i < m_State.size(); ++i)
        m_State[i] = m_State[i - 1] * kSeedMultiplier + 1u;
}

std::uint32_t Random::Get()
{
    std::uint32_t t = m_State[0] ^ (m_State[0] << 11);
    t ^= t >> 8;
    m_State[0] = m_State[1];
    m_State[1] = m_State[2];
    m_State[2] = m_State[3];
    m_State[3] = t ^ m_State[3] ^ (m_State[3] >> 19);
    return m_State[3];
}

float Random::GetFloat()
{
    return static_cast<float>(Get() & kMantissaMask) * kMantissaScale;
}

float Random::Range(float min, float max)
{
    // In double precision, where both products are exact, so that equal ends give that value back exactly.
    const double u = GetFloat();
    return static_cast<float>(static_cast<double>(min) * u + static_cast<double>(max) * (1.0 - u));
}

int Random::RangeInt(int min, int max)
{
    // In 64 bits: the span of two ints need not fit in one.
    const std::int64_t low = min;
    const std::int64_t high = max;
    if (low < high)
        return static_cast<int>(low + Get() % static_cast<std::uint64_t>(high - low));
    if (low > high)
        return static_cast<int>(low - static_cast<std::int64_t>(Get() % static_cast<std::uint64_t>(low - high)));
    return min;
}

Random& GetSharedRandom()
{
    static Random shared(static_cast<std::uint32_t>(std::time(nullptr)));
    return shared;
}
