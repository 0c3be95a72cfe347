/*
 * Turns each particle's combined motion into a 0..1 position on the curve and multiplies its size
 * by the result.
 */
#include "Particles/Modules/SizeBySpeedModule.h"

#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRandom.h"

#include <algorithm>

void SizeBySpeedModule::Validate()
{
    // Only the low end moves, so a reversed range of 5 to 2 becomes 1.999 to 2, almost a step at
    // speed 2.
    range.x = std::min(range.x, range.y - kMinRangeWidth);
}

void SizeBySpeedModule::ScaleSizesBySpeed(const ParticleBuffer& particles, std::span<float> sizes, std::size_t first,
                                          std::size_t end) const
{
    const CurvePath path = ChooseCurvePath(curve);
    for (std::size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(particles.motion[i] + particles.extraMotion[i]);
        float u = (speed - range.x) / (range.y - range.x);
        u = u < 0.0f ? 0.0f : std::min(1.0f, u);
        const float r = ParticleRandom::ParticleValue(particles.seed[i], kCurveSalt);
        sizes[i] = sizes[i] * std::max(0.0f, EvaluateCurvePath(curve, path, u, r));
    }
}
