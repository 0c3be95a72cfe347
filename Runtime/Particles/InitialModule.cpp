#include "Particles/InitialModule.h"

#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>
#include <bit>

namespace
{
// Gravity steps shorter than this leave the motion alone.
constexpr std::uint32_t kSmallestGravityStepBits = 0x322BCC76u;
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::Validate()
{
    startLifetime.scalar = std::clamp(startLifetime.scalar, kMinLifetime, kMaxLifetime);
    startSize.scalar = std::max(0.0f, startSize.scalar);
    startLifetime.BuildTwoSegmentForms();
    startSize.BuildTwoSegmentForms();
    maxNumParticles = std::max(0, maxNumParticles);
}

void InitialModule::Reseed(const ParticleMainSettings& settings)
{
    const std::uint32_t seed = settings.randomSeed != 0 ? settings.randomSeed : ParticleSystem::NextAutomaticSeed();
    m_Random.SetSeed(seed);
}

void InitialModule::BeginModulePass(ParticleBuffer& particles, std::size_t first, std::size_t end,
                                    const Vector3f& gravityStep)
{
    if (SqrMagnitude(gravityStep) >= std::bit_cast<float>(kSmallestGravityStepBits))
    {
        for (std::size_t i = first; i < end; ++i)
            particles.motion[i] = particles.motion[i] + gravityStep;
    }
    std::fill(particles.extraMotion.begin() + first, particles.extraMotion.begin() + end, Vector3f::kZero);
    if (particles.HasSpin())
        std::fill(particles.spin.begin() + first, particles.spin.begin() + end, 0.0f);
}

void InitialModule::InitializeParticles(const ParticleMainSettings& settings, ParticleBuffer& particles,
                                        const Matrix4x4f& emitter, std::size_t first, float time)
{
    const float t = time / settings.lengthInSec;
    const Vector3f place = emitter.GetPosition();
    const Vector3f direction = emitter.GetAxis(2);
    for (std::size_t i = first; i < particles.GetCount(); ++i)
    {
        const std::uint32_t r = m_Random.Next();
        const float u = ParticleRandom::ToUnitFloat(r);
        const auto b = static_cast<std::uint8_t>((r & 0x7FFFFFu) >> 15);
        const float life = std::max(startLifetime.Evaluate(t, u), 0.0f);
        particles.place[i] = place;
        particles.motion[i] = direction;
        particles.extraMotion[i] = Vector3f::kZero;
        particles.remainingLife[i] = life;
        particles.totalLife[i] = life;
        particles.baseSize[i] = std::max(startSize.Evaluate(t, u), 0.0f);
        particles.angle[i] = startRotation.Evaluate(t, u);
        if (particles.HasSpin())
            particles.spin[i] = 0.0f;
        particles.baseColor[i] = startColor.Evaluate(t, b);
        particles.seed[i] = m_Random.Next();
        if (particles.HasSpinAxis())
            particles.spinAxis[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int timer = 0; timer < particles.GetBirthTimerCount(); ++timer)
            particles.birthTimers[timer][i] = 0.0f;
    }
}
