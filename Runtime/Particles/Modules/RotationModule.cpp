/*
 * Turns particles by a curve over their age in two ways: AddSpin adds the speed at the current
 * age, while AddIntegratedRotation adds the whole turn since birth to the angle. Both draw r from
 * the particle's seed with the same salt, so a particle blends the two forms alike either way.
 */
#include "Particles/Modules/RotationModule.h"

#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRandom.h"
#include "Particles/SegmentedCubic.h"

void RotationModule::AddSpin(ParticleBuffer& particles, std::size_t first, std::size_t end) const
{
    if (!particles.HasSpin())
        return;
    const CurvePath path = ChooseCurvePath(curve);
    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const float r = ParticleRandom::ParticleValue(particles.seed[i], kCurveSalt);
        particles.spin[i] += EvaluateCurvePath(curve, path, t, r);
    }
}

// CanUseSegmentedForm must hold before this call.
void RotationModule::AddIntegratedRotation(ParticleBuffer& particles) const
{
    const auto addIntegral = [&](const auto& minForm, const auto& maxForm) {
        for (std::size_t i = 0; i < particles.GetCount(); ++i)
        {
            const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
            const float r = ParticleRandom::ParticleValue(particles.seed[i], kCurveSalt);
            const float turned = (1.0f - r) * minForm.EvaluateIntegral(t) + r * maxForm.EvaluateIntegral(t);
            // The integral runs over normalised age, so the lifetime turns it into seconds: a
            // constant speed of 2 at half of a 4 second life gives 1 * 4 = 4, the same as 2 for 2
            // seconds.
            particles.angle[i] += particles.totalLife[i] * turned;
        }
    };
    if (curve.IsOptimized())
    {
        // Copies, because Integrate changes a form and the curve's own must go on giving speeds.
        TwoSegmentCubic maxForm = curve.GetMaxForm();
        TwoSegmentCubic minForm = curve.GetMinForm();
        maxForm.Integrate();
        minForm.Integrate();
        addIntegral(minForm, maxForm);
        return;
    }
    SegmentedCubic maxForm;
    SegmentedCubic minForm;
    // The maximum form comes first here but second in addIntegral; swapping them would reverse the
    // blend.
    curve.BuildSegmentedForms(maxForm, minForm);
    maxForm.Integrate();
    minForm.Integrate();
    addIntegral(minForm, maxForm);
}
