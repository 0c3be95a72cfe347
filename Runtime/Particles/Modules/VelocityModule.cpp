#include "Particles/Modules/VelocityModule.h"

#include "Core/Math/AABB.h"
#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRunState.h"
#include "Particles/SegmentedCubic.h"

#include <array>

namespace
{
// The turn from the curves' space into the simulation's, or null when they agree.
const Matrix4x4f* VelocityConversion(bool moveWithTransform, bool inWorldSpace, const ParticleRunState& state)
{
    const bool simulatesInWorld = !moveWithTransform;
    if (simulatesInWorld == inWorldSpace)
        return nullptr;
    return simulatesInWorld ? &state.localToWorld : &state.worldToLocal;
}

std::array<float, 3> AxisRandoms(std::uint32_t seed)
{
    ParticleRandom random(seed + VelocityModule::kVelocitySalt);
    const float rx = random.NextFloat();
    const float ry = random.NextFloat();
    const float rz = random.NextFloat();
    return {rx, ry, rz};
}

template <class Form>
struct IntegratedAxis
{
    Form minForm;
    Form maxForm;

    IntegratedAxis(const Form& min, const Form& max) : minForm(min), maxForm(max)
    {
        minForm.Integrate();
        maxForm.Integrate();
    }

    float Travel(float t, float r) const
    {
        return (1.0f - r) * minForm.EvaluateIntegral(t) + r * maxForm.EvaluateIntegral(t);
    }
};

template <class Form>
void AddTravel(const std::array<IntegratedAxis<Form>, 3>& axes, const std::array<const MinMaxCurve*, 3>& curves,
               const Matrix4x4f* conversion, ParticleBuffer& particles)
{
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const float life = particles.totalLife[i];
        const std::array<float, 3> r = AxisRandoms(particles.seed[i]);
        Vector3f travel(life * axes[0].Travel(t, r[0]), life * axes[1].Travel(t, r[1]), life * axes[2].Travel(t, r[2]));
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
    const Matrix4x4f* conversion = VelocityConversion(settings.moveWithTransform, inWorldSpace, state);
    const std::array<const MinMaxCurve*, 3> curves = {&x, &y, &z};
    // One way of reading all three curves for the whole range; the last reads each axis through its curves.
    CurvePath path = CurvePath::kCurves;
    if (x.minMaxState == kMinMaxConstant && y.minMaxState == kMinMaxConstant && z.minMaxState == kMinMaxConstant)
        path = CurvePath::kConstant;
    else if (x.IsOptimized() && y.IsOptimized() && z.IsOptimized())
        path =
            IsRandomState(x) && IsRandomState(y) && IsRandomState(z) ? CurvePath::kBlendedForms : CurvePath::kMaxForm;
    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const std::array<float, 3> r = AxisRandoms(particles.seed[i]);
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
    const Matrix4x4f* conversion = VelocityConversion(settings.moveWithTransform, inWorldSpace, state);
    const std::array<const MinMaxCurve*, 3> curves = {&x, &y, &z};
    if (x.IsOptimized() && y.IsOptimized() && z.IsOptimized())
    {
        const auto axis = [](const MinMaxCurve& curve) {
            return IntegratedAxis<TwoSegmentCubic>(curve.GetMinForm(), curve.GetMaxForm());
        };
        AddTravel<TwoSegmentCubic>(std::array<IntegratedAxis<TwoSegmentCubic>, 3>{axis(x), axis(y), axis(z)}, curves,
                                   conversion, particles);
        return;
    }
    const auto axis = [](const MinMaxCurve& curve) {
        SegmentedCubic maxForm;
        SegmentedCubic minForm;
        curve.BuildSegmentedForms(maxForm, minForm);
        return IntegratedAxis<SegmentedCubic>(minForm, maxForm);
    };
    AddTravel<SegmentedCubic>(std::array<IntegratedAxis<SegmentedCubic>, 3>{axis(x), axis(y), axis(z)}, curves,
                              conversion, particles);
}

void VelocityModule::ExtendBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& systemMatrix, float lifetime) const
{
    const ParticleRange rx = x.GetIntegralRange();
    const ParticleRange ry = y.GetIntegralRange();
    const ParticleRange rz = z.GetIntegralRange();
    min = Vector3f(rx.lowest * lifetime, ry.lowest * lifetime, rz.lowest * lifetime);
    max = Vector3f(rx.highest * lifetime, ry.highest * lifetime, rz.highest * lifetime);
    if (!inWorldSpace)
        return;
    Matrix4x4f inverse;
    Matrix4x4f::InvertGeneral3D(systemMatrix, inverse);
    AABB box;
    TransformAABB(MinMaxAABB{min, max}.ToAABB(), inverse, box);
    min = box.GetMin();
    max = box.GetMax();
}

bool VelocityModule::CanUseSegmentedForm() const
{
    return x.CanUseSegmentedForm() && y.CanUseSegmentedForm() && z.CanUseSegmentedForm();
}
