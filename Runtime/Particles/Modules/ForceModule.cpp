/*
 * Applies the acceleration of three curves in two ways: AddForces advances motion by one time
 * step, while AddIntegratedForces adds the whole velocity and travel since birth at once. Both
 * read the curves at the normalised age and use the same conversion between spaces. They also
 * share the seed and salt for their randoms, except that AddForces draws from the module's
 * generator when randomizePerFrame is set. ExtendBounds applies the same lifetime-squared scaling
 * as the travel.
 */
#include "Particles/Modules/ForceModule.h"

#include "Particles/Modules/AxisCurves.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"

#include <array>

namespace
{
// The velocity and the travel that one axis's acceleration gives.
template <class Form>
struct ForceAxis
{
    FirstIntegralAxis<Form> velocity;
    SecondIntegralAxis<Form> travel;

    ForceAxis(const Form& minForm, const Form& maxForm) : velocity(minForm, maxForm), travel(minForm, maxForm) {}
};

template <class Form>
void AddIntegrals(const std::array<ForceAxis<Form>, 3>& axes, const Matrix4x4f* conversion, ParticleBuffer& particles)
{
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const float life = particles.totalLife[i];
        // The integrals run over normalised age, so velocity needs one factor of life and travel
        // two. A constant acceleration of 2 with life 4 and t = 0.5 gives 4 * 1 = 4 and 16 * 0.25
        // = 4, the same as 2 seconds of motion from rest.
        const float lifeSquared = life * life;
        // Velocity and travel must use the same randoms, or they would belong to different
        // accelerations.
        const std::array<float, 3> r = AxisRandoms(particles.seed[i], ForceModule::kForceSalt);
        Vector3f velocity(life * axes[0].velocity.Value(t, r[0]), life * axes[1].velocity.Value(t, r[1]),
                          life * axes[2].velocity.Value(t, r[2]));
        Vector3f travel(lifeSquared * axes[0].travel.Value(t, r[0]), lifeSquared * axes[1].travel.Value(t, r[1]),
                        lifeSquared * axes[2].travel.Value(t, r[2]));
        if (conversion != nullptr)
        {
            velocity = conversion->MultiplyVector3(velocity);
            travel = conversion->MultiplyVector3(travel);
        }
        // Added to what is there, so a second run at the same age would count the force twice.
        particles.place[i] = particles.place[i] + travel;
        particles.motion[i] = particles.motion[i] + velocity;
    }
}
} // namespace

void ForceModule::AddForces(const ParticleMainSettings& settings, const ParticleRunState& state,
                            ParticleBuffer& particles, std::size_t first, std::size_t end, float dt)
{
    const Matrix4x4f* conversion = AxisCurveConversion(settings.moveWithTransform, inWorldSpace, state);
    const std::array<const MinMaxCurve*, 3> curves = {&x, &y, &z};
    // Depends on the curves alone, so one choice serves the whole loop.
    const CurvePath path = ChooseAxesPath(x, y, z);

    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        std::array<float, 3> force{};
        if (randomizePerFrame)
        {
            // Draws x, y, z for one particle before the next, so the values depend on the order
            // and number of particles processed.
            for (int axis = 0; axis < 3; ++axis)
                force[axis] = curves[axis]->Evaluate(t, m_Random.NextFloat());
        }
        else
        {
            const std::array<float, 3> r = AxisRandoms(particles.seed[i], kForceSalt);
            for (int axis = 0; axis < 3; ++axis)
            {
                // Without a common path each axis goes through its own curve.
                force[axis] = path == CurvePath::kCurves ? EvaluateModuleCurve(*curves[axis], t, r[axis])
                                                         : EvaluateCurvePath(*curves[axis], path, t, r[axis]);
            }
        }
        Vector3f acceleration(force[0], force[1], force[2]);
        if (conversion != nullptr)
            acceleration = conversion->MultiplyVector3(acceleration);
        particles.motion[i] = particles.motion[i] + acceleration * dt;
    }
}

void ForceModule::AddIntegratedForces(const ParticleMainSettings& settings, const ParticleRunState& state,
                                      ParticleBuffer& particles) const
{
    const Matrix4x4f* conversion = AxisCurveConversion(settings.moveWithTransform, inWorldSpace, state);
    // The lambda is generic because the type of the axes follows the curve form chosen for them.
    WithIntegratedAxes<ForceAxis>(x, y, z, [&](const auto& axes) { AddIntegrals(axes, conversion, particles); });
}

void ForceModule::ExtendBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& systemMatrix, float lifetime) const
{
    const float lifeSquared = lifetime * lifetime;
    const ParticleRange rx = x.GetDoubleIntegralRange();
    const ParticleRange ry = y.GetDoubleIntegralRange();
    const ParticleRange rz = z.GetDoubleIntegralRange();
    // Overwrites both arguments; their earlier values are not merged. With lifetime 3, a double
    // integral range of 0..0.5 becomes 0..4.5.
    min = Vector3f(lifeSquared * rx.lowest, lifeSquared * ry.lowest, lifeSquared * rz.lowest);
    max = Vector3f(lifeSquared * rx.highest, lifeSquared * ry.highest, lifeSquared * rz.highest);
    if (inWorldSpace)
        WorldBoundsToSystem(min, max, systemMatrix);
}

bool ForceModule::CanUseSegmentedForm() const
{
    // A single axis that cannot use the form rules it out for the module.
    return x.CanUseSegmentedForm() && y.CanUseSegmentedForm() && z.CanUseSegmentedForm();
}
