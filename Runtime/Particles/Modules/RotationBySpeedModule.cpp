/*
 * Adds a rotational speed chosen by how fast each particle moves; Validate keeps the range wide
 * enough for AddSpinBySpeed to divide by its width.
 */
#include "Particles/Modules/RotationBySpeedModule.h"

#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRandom.h"

#include <algorithm>

void RotationBySpeedModule::Validate()
{
    range.y = std::max(range.y, range.x + kMinRangeWidth);
}

void RotationBySpeedModule::AddSpinBySpeed(ParticleBuffer& particles, std::size_t first, std::size_t end) const
{
    if (!particles.HasSpin())
        return;
    const CurvePath path = ChooseCurvePath(curve);
    // A constant does not depend on speed, so the magnitude and the random value are skipped.
    if (path == CurvePath::kConstant)
    {
        for (std::size_t i = first; i < end; ++i)
            particles.spin[i] += curve.scalar;
        return;
    }
    // A range of 2 to 6 gives scale 0.25 and offset -0.5, so speed 5 reads the curve at 0.75.
    const float scale = 1.0f / (range.y - range.x);
    const float offset = -range.x * scale;
    for (std::size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(particles.motion[i] + particles.extraMotion[i]);
        const float r = ParticleRandom::ParticleValue(particles.seed[i], kCurveSalt);
        particles.spin[i] += EvaluateCurvePath(curve, path, MapSpeed(speed, scale, offset), r);
    }
}
