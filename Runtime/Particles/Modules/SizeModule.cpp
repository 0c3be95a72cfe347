/*
 * Multiplies each size by the curve's value at the particle's age, choosing the evaluation path
 * once per call.
 */
#include "Particles/Modules/SizeModule.h"

#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRandom.h"

#include <algorithm>

void SizeModule::ScaleSizes(const ParticleBuffer& particles, std::span<float> sizes, std::size_t first,
                            std::size_t end) const
{
    const CurvePath path = ChooseCurvePath(curve);
    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        // Taken from the particle's own seed, not a running generator, so drawing does not disturb
        // other random sequences.
        const float r = ParticleRandom::ParticleValue(particles.seed[i], kCurveSalt);
        sizes[i] = sizes[i] * std::max(0.0f, EvaluateCurvePath(curve, path, t, r));
    }
}
