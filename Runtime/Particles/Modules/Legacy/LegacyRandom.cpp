/*
 * Keeps one generator for each LegacyRandom value in a static array built on first use; the enum
 * value is both the seed and, less kFirst, the index.
 */
#include "Particles/Modules/Legacy/LegacyParticle.h"

#include <array>

namespace
{
constexpr int kFirst = static_cast<int>(LegacyRandom::kAnimator);

std::array<ParticleRandom, 4>& GetRandoms()
{
    static std::array<ParticleRandom, 4> s_Randoms = {ParticleRandom(2), ParticleRandom(3), ParticleRandom(4),
                                                      ParticleRandom(5)};
    return s_Randoms;
}
} // namespace

ParticleRandom& GetLegacyRandom(LegacyRandom which)
{
    // kCollider is 3 and so reads slot 1; a value outside 2 to 5 would index past the array.
    return GetRandoms()[static_cast<std::size_t>(static_cast<int>(which) - kFirst)];
}

void ResetLegacyParticleRandoms()
{
    for (int seed = kFirst; seed < kFirst + 4; ++seed)
        GetLegacyRandom(static_cast<LegacyRandom>(seed)).SetSeed(static_cast<std::uint32_t>(seed));
}
