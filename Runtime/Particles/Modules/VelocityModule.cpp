#include "Particles/Modules/VelocityModule.h"

#include "Particles/Modules/AxisCurves.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"

#include <array>

namespace
{
template <class Form>
void AddTravel(const std::array<FirstIntegralAxis<Form>, 3>& axes, const std::array<const MinMaxCurve*, 3>& curves,
               const Matrix4x4f* conversion, ParticleBuffer& particles)
{
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const float life = particles.totalLife[i];
        const std::array<float, 3> r = AxisRandoms(particles.seed[i], VelocityModule::kVelocitySalt);
        Vector3f travel(life * axes[0].Value(t, r[0]), life * axes[1].Value(t, r[1]), life * axes[2].Value(t, r[2]));
        Vector3f velocity(curves[0]->Evaluate(t, r[0]), curves[1]->Evaluate(t, r[1]), curves[2]->Evaluate(t, r[2]));
        if (conversion != nullptr)
        {
            travel = conversion->MultiplyVector3(travel);
            velocity = conversion->MultiplyVector3(velocity);
        }
        particles.place[i] = particles.place[i] + travel;
        particles.extraMotion[i] = particles.extraMotion[i] + velocity;
    }
}
} // namespace

void VelocityModule::AddVelocity(const ParticleMainSettings& settings, const ParticleRunState& state,
                                 ParticleBuffer& particles, std::size_t first, std::size_t end) const
{
    const Matrix4x4f* conversion = AxisCurveConversion(settings.moveWithTransform, inWorldSpace, state);
    const std::array<const MinMaxCurve*, 3> curves = {&x, &y, &z};
    const CurvePath path = ChooseAxesPath(x, y, z);
    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const std::array<float, 3> r = AxisRandoms(particles.seed[i], kVelocitySalt);
        Vector3f velocity(EvaluateCurvePath(*curves[0], path, t, r[0]), EvaluateCurvePath(*curves[1], path, t, r[1]),
                          EvaluateCurvePath(*curves[2], path, t, r[2]));
        if (conversion != nullptr)
            velocity = conversion->MultiplyVector3(velocity);
        particles.extraMotion[i] = particles.extraMotion[i] + velocity;
    }
}

void VelocityModule::AddIntegratedVelocity(const ParticleMainSettings& settings, const ParticleRunState& state,
                                           ParticleBuffer& particles) const
{
    const Matrix4x4f* conversion = AxisCurveConversion(settings.moveWithTransform, inWorldSpace, state);
    const std::array<const MinMaxCurve*, 3> curves = {&x, &y, &z};
    WithIntegratedAxes<FirstIntegralAxis>(x, y, z,
                                          [&](const auto& axes) { AddTravel(axes, curves, conversion, particles); });
}

void VelocityModule::ExtendBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& systemMatrix, float lifetime) const
{
    const ParticleRange rx = x.GetIntegralRange();
    const ParticleRange ry = y.GetIntegralRange();
    const ParticleRange rz = z.GetIntegralRange();
    min = Vector3f(rx.lowest * lifetime, ry.lowest * lifetime, rz.lowest * lifetime);
    max = Vector3f(rx.highest * lifetime, ry.highest * lifetime, rz.highest * lifetime);
    if (inWorldSpace)
        WorldBoundsToSystem(min, max, systemMatrix);
}

bool VelocityModule::CanUseSegmentedForm() const
{
    return x.CanUseSegmentedForm() && y.CanUseSegmentedForm() && z.CanUseSegmentedForm();
}
