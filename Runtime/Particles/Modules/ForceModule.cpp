#include "Particles/Modules/ForceModule.h"

#include "Core/Math/AABB.h"
#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Particles/SegmentedCubic.h"

#include <array>

namespace
{
// The conversion from the curves' space into the simulation's, or null when they agree.
const Matrix4x4f* ForceConversion(bool moveWithTransform, bool inWorldSpace, const ParticleRunState& state)
{
    if (!moveWithTransform && !inWorldSpace)
        return &state.localToWorld;
    if (moveWithTransform && inWorldSpace)
        return &state.worldToLocal;
    return nullptr;
}

// The particle's three fixed randoms, for x, y and z.
std::array<float, 3> AxisRandoms(std::uint32_t seed)
{
    ParticleRandom random(seed + ForceModule::kForceSalt);
    const float rx = random.NextFloat();
    const float ry = random.NextFloat();
    const float rz = random.NextFloat();
    return {rx, ry, rz};
}

// The first and second integrals of one axis's forms.
template <class Form>
struct IntegratedAxis
{
    Form minVelocity;
    Form maxVelocity;
    Form minTravel;
    Form maxTravel;

    IntegratedAxis(const Form& minForm, const Form& maxForm)
        : minVelocity(minForm), maxVelocity(maxForm), minTravel(minForm), maxTravel(maxForm)
    {
        minVelocity.Integrate();
        maxVelocity.Integrate();
        minTravel.DoubleIntegrate();
        maxTravel.DoubleIntegrate();
    }

    float Velocity(float t, float r) const
    {
        return (1.0f - r) * minVelocity.EvaluateIntegral(t) + r * maxVelocity.EvaluateIntegral(t);
    }
    float Travel(float t, float r) const
    {
        return (1.0f - r) * minTravel.EvaluateDoubleIntegral(t) + r * maxTravel.EvaluateDoubleIntegral(t);
    }
};

template <class Form>
void AddIntegrals(const std::array<IntegratedAxis<Form>, 3>& axes, const Matrix4x4f* conversion,
                  ParticleBuffer& particles)
{
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const float life = particles.totalLife[i];
        const float lifeSquared = life * life;
        const std::array<float, 3> r = AxisRandoms(particles.seed[i]);
        Vector3f velocity(life * axes[0].Velocity(t, r[0]), life * axes[1].Velocity(t, r[1]),
                          life * axes[2].Velocity(t, r[2]));
        Vector3f travel(lifeSquared * axes[0].Travel(t, r[0]), lifeSquared * axes[1].Travel(t, r[1]),
                        lifeSquared * axes[2].Travel(t, r[2]));
        if (conversion != nullptr)
        {
            velocity = conversion->MultiplyVector3(velocity);
            travel = conversion->MultiplyVector3(travel);
        }
        particles.place[i] = particles.place[i] + travel;
        particles.motion[i] = particles.motion[i] + velocity;
    }
}
} // namespace

void ForceModule::AddForces(const ParticleMainSettings& settings, const ParticleRunState& state,
                            ParticleBuffer& particles, std::size_t first, std::size_t end, float dt)
{
    const Matrix4x4f* conversion = ForceConversion(settings.moveWithTransform, inWorldSpace, state);
    const std::array<const MinMaxCurve*, 3> curves = {&x, &y, &z};
    const bool allConstant =
        x.minMaxState == kMinMaxConstant && y.minMaxState == kMinMaxConstant && z.minMaxState == kMinMaxConstant;
    const bool allOptimized = x.IsOptimized() && y.IsOptimized() && z.IsOptimized();
    const bool allRandom = IsRandomState(x) && IsRandomState(y) && IsRandomState(z);
    // One way of reading the curves for the whole range.
    CurvePath path = CurvePath::kCurves;
    if (allConstant)
        path = CurvePath::kConstant;
    else if (allOptimized)
        path = allRandom ? CurvePath::kBlendedForms : CurvePath::kMaxForm;

    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        std::array<float, 3> force{};
        if (randomizePerFrame)
        {
            for (int axis = 0; axis < 3; ++axis)
                force[axis] = curves[axis]->Evaluate(t, m_Random.NextFloat());
        }
        else
        {
            const std::array<float, 3> r = AxisRandoms(particles.seed[i]);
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
    const Matrix4x4f* conversion = ForceConversion(settings.moveWithTransform, inWorldSpace, state);
    if (x.IsOptimized() && y.IsOptimized() && z.IsOptimized())
    {
        const auto axis = [](const MinMaxCurve& curve) {
            return IntegratedAxis<TwoSegmentCubic>(curve.GetMinForm(), curve.GetMaxForm());
        };
        AddIntegrals<TwoSegmentCubic>(std::array<IntegratedAxis<TwoSegmentCubic>, 3>{axis(x), axis(y), axis(z)},
                                      conversion, particles);
        return;
    }
    const auto axis = [](const MinMaxCurve& curve) {
        SegmentedCubic maxForm;
        SegmentedCubic minForm;
        curve.BuildSegmentedForms(maxForm, minForm);
        return IntegratedAxis<SegmentedCubic>(minForm, maxForm);
    };
    AddIntegrals<SegmentedCubic>(std::array<IntegratedAxis<SegmentedCubic>, 3>{axis(x), axis(y), axis(z)}, conversion,
                                 particles);
}

void ForceModule::ExtendBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& systemMatrix, float lifetime) const
{
    const float lifeSquared = lifetime * lifetime;
    const ParticleRange rx = x.GetDoubleIntegralRange();
    const ParticleRange ry = y.GetDoubleIntegralRange();
    const ParticleRange rz = z.GetDoubleIntegralRange();
    min = Vector3f(lifeSquared * rx.lowest, lifeSquared * ry.lowest, lifeSquared * rz.lowest);
    max = Vector3f(lifeSquared * rx.highest, lifeSquared * ry.highest, lifeSquared * rz.highest);
    if (!inWorldSpace)
        return;
    Matrix4x4f inverse;
    Matrix4x4f::InvertGeneral3D(systemMatrix, inverse);
    AABB box;
    TransformAABB(MinMaxAABB{min, max}.ToAABB(), inverse, box);
    min = box.GetMin();
    max = box.GetMax();
}

bool ForceModule::CanUseSegmentedForm() const
{
    return x.CanUseSegmentedForm() && y.CanUseSegmentedForm() && z.CanUseSegmentedForm();
}
