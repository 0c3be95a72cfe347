/*
 * Slows particles whose total velocity, `motion` plus `extraMotion`, exceeds a limit read from
 * curves at the particle's age. ClampVelocities picks one of two loops: one limits the length of
 * the velocity, the other each component in the limits' own axes. Both write `motion` as the
 * limited total minus `extraMotion`. They rely on what Validate establishes, `dampen` within 0..1
 * and curve scalars that are not negative.
 */
#include "Particles/Modules/ClampVelocityModule.h"

#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRunState.h"

#include <bit>
#include <cmath>

namespace
{
// Speeds at or below this have no direction.
constexpr std::uint32_t kSmallestSpeedBits = 0x3727C5ACu;

void ClampScalar(MinMaxCurve& curve)
{
    // Also catches a scalar that is not a number.
    if (!(curve.scalar > 0.0f))
        curve.scalar = 0.0f;
    curve.BuildTwoSegmentForms();
}
} // namespace

void ClampVelocityModule::Validate()
{
    // Written as a negated test so that a NaN, which fails the comparison, becomes 0 instead of
    // passing through.
    if (!(dampen >= 0.0f))
        dampen = 0.0f;
    else if (dampen > 1.0f)
        dampen = 1.0f;
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        ClampScalar(*curve);
}

void ClampVelocityModule::ClampVelocities(const ParticleMainSettings& settings, const ParticleRunState& state,
                                          ParticleBuffer& particles, std::size_t first, std::size_t end) const
{
    if (separateAxis)
        ClampAxes(settings, state, particles, first, end);
    else
        ClampSpeeds(particles, first, end);
}

void ClampVelocityModule::ClampSpeeds(ParticleBuffer& particles, std::size_t first, std::size_t end) const
{
    const CurvePath path = ChooseCurvePath(magnitude);
    const float smallest = std::bit_cast<float>(kSmallestSpeedBits);
    for (std::size_t i = first; i < end; ++i)
    {
        const Vector3f velocity = particles.motion[i] + particles.extraMotion[i];
        const float speed = Magnitude(velocity);
        // At or below the threshold the direction is zero, which avoids dividing by a vanishing
        // speed; `motion` then becomes minus `extraMotion` and the total velocity is zero.
        const Vector3f direction = speed > smallest ? velocity / speed : Vector3f::kZero;
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const float r = ParticleRandom::ParticleValue(particles.seed[i], kLimitSalt);
        // Speed 10 with limit 4 and dampen 0.25 gives 4 * 0.25 + 10 * 0.75 = 8.5, a quarter of the
        // excess of 6 removed.
        const float limited = Limit(speed, EvaluateCurvePath(magnitude, path, t, r), dampen);
        particles.motion[i] = direction * limited - particles.extraMotion[i];
    }
}

void ClampVelocityModule::ClampAxes(const ParticleMainSettings& settings, const ParticleRunState& state,
                                    ParticleBuffer& particles, std::size_t first, std::size_t end) const
{
    // When the limits' axes are not the simulation's, the velocity is taken into the limits' axes, limited there and
    // brought back before the step's extra motion is taken off.
    const bool simulatesInWorld = !settings.moveWithTransform;
    const bool converts = simulatesInWorld != inWorldSpace;
    const Matrix4x4f& toLimits = simulatesInWorld ? state.worldToLocal : state.localToWorld;
    const Matrix4x4f& fromLimits = simulatesInWorld ? state.localToWorld : state.worldToLocal;
    // Limit expects a value that is not negative, so the magnitude is limited and the sign put
    // back: -6 with limit 2 and dampen 0.5 becomes -4.
    const auto limitComponent = [this](float value, float limit) {
        const float limited = Limit(std::fabs(value), limit, dampen);
        return value < 0.0f ? -limited : limited;
    };
    for (std::size_t i = first; i < end; ++i)
    {
        Vector3f velocity = particles.motion[i] + particles.extraMotion[i];
        if (converts)
            velocity = toLimits.MultiplyVector3(velocity);
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        // Seeding from the particle's own seed gives the same three numbers in each step, so a
        // particle keeps its place between two random limits; the draw order x, y, z has to stay
        // fixed.
        ParticleRandom random(particles.seed[i] + kLimitSalt);
        const float rx = random.NextFloat();
        const float ry = random.NextFloat();
        const float rz = random.NextFloat();
        Vector3f limited(limitComponent(velocity.x, x.Evaluate(t, rx)), limitComponent(velocity.y, y.Evaluate(t, ry)),
                         limitComponent(velocity.z, z.Evaluate(t, rz)));
        if (converts)
            limited = fromLimits.MultiplyVector3(limited);
        particles.motion[i] = limited - particles.extraMotion[i];
    }
}
