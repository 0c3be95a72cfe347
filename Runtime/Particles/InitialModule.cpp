/*
 * Gives new particles their start values and prepares living ones for the module pass. Both birth
 * paths, direct initialisation and batch replay, draw the values first and then fill the particle,
 * which takes a second draw for its seed. They share one generator, so the number and order of
 * draws decide what later particles look like. Validate has to run after settings change, because
 * it rebuilds curve forms from the clamped scalars.
 */
#include "Particles/InitialModule.h"

#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// Gravity steps shorter than this leave the motion alone.
constexpr std::uint32_t kSmallestGravityStepBits = 0x322BCC76u;
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::Validate()
{
    // The finite checks come before the clamps because std::clamp would let NaN through.
    const InitialModule defaults;
    // A value that is not finite takes its default.
    if (!std::isfinite(startLifetime.scalar))
        startLifetime.scalar = defaults.startLifetime.scalar;
    if (!std::isfinite(startSize.scalar))
        startSize.scalar = defaults.startSize.scalar;
    startLifetime.scalar = std::clamp(startLifetime.scalar, kMinLifetime, kMaxLifetime);
    startSize.scalar = std::max(0.0f, startSize.scalar);
    startLifetime.BuildTwoSegmentForms();
    startSize.BuildTwoSegmentForms();
    maxNumParticles = std::clamp(maxNumParticles, 0, kMaxParticlesCap);
}

// A stored seed of 0 asks for an automatic one; another value repeats the same sequence after a
// reseed.
void InitialModule::Reseed(const ParticleMainSettings& settings)
{
    const std::uint32_t seed = settings.randomSeed != 0 ? settings.randomSeed : ParticleSystem::NextAutomaticSeed();
    m_Random.SetSeed(seed);
}

void InitialModule::BeginModulePass(ParticleBuffer& particles, std::size_t first, std::size_t end,
                                    const Vector3f& gravityStep)
{
    // The limit applies to the squared length. A NaN step fails the comparison and leaves the
    // motion as it was.
    if (SqrMagnitude(gravityStep) >= std::bit_cast<float>(kSmallestGravityStepBits))
    {
        for (std::size_t i = first; i < end; ++i)
            particles.motion[i] = particles.motion[i] + gravityStep;
    }
    // Unlike motion, which accumulates from pass to pass, this part starts from zero again.
    std::fill(particles.extraMotion.begin() + first, particles.extraMotion.begin() + end, Vector3f::kZero);
    if (particles.HasSpin())
        std::fill(particles.spin.begin() + first, particles.spin.begin() + end, 0.0f);
}

// Size, lifetime and rotation share u, so their random choices are tied together within a
// particle.
InitialModule::StartValues InitialModule::DrawStartValues(float t)
{
    const std::uint32_t r = m_Random.Next();
    const float u = ParticleRandom::ToUnitFloat(r);
    // The top 8 of the low 23 bits, so 0 to 255: low bits of 0x400000 give 128.
    const auto b = static_cast<std::uint8_t>((r & 0x7FFFFFu) >> 15);
    StartValues values;
    values.color = startColor.Evaluate(t, b);
    values.size = std::max(startSize.Evaluate(t, u), 0.0f);
    values.life = std::max(startLifetime.Evaluate(t, u), 0.0f);
    values.rotation = startRotation.Evaluate(t, u);
    return values;
}

void InitialModule::FillParticle(ParticleBuffer& particles, std::size_t i, const StartValues& values,
                                 const Matrix4x4f& emitter, float remainingLife)
{
    particles.place[i] = emitter.GetPosition();
    // Only the emitter's axis is stored; startSpeed is not applied here.
    particles.motion[i] = emitter.GetAxis(2);
    particles.extraMotion[i] = Vector3f::kZero;
    particles.remainingLife[i] = remainingLife;
    particles.totalLife[i] = values.life;
    particles.baseSize[i] = values.size;
    particles.angle[i] = values.rotation;
    // Spin, spin axis and birth timers are written only where the buffer reports having them.
    if (particles.HasSpin())
        particles.spin[i] = 0.0f;
    particles.baseColor[i] = values.color;
    particles.seed[i] = m_Random.Next();
    if (particles.HasSpinAxis())
        particles.spinAxis[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int timer = 0; timer < particles.GetBirthTimerCount(); ++timer)
        particles.birthTimers[timer][i] = 0.0f;
}

// The buffer must already have its new size, as the loop runs to its count. The particles share
// one curve time: 2.5 in a cycle of 5 reads the curves at 0.5.
void InitialModule::InitializeParticles(const ParticleMainSettings& settings, ParticleBuffer& particles,
                                        const Matrix4x4f& emitter, std::size_t first, float time)
{
    const float t = time / settings.lengthInSec;
    for (std::size_t i = first; i < particles.GetCount(); ++i)
    {
        const StartValues values = DrawStartValues(t);
        FillParticle(particles, i, values, emitter, values.life);
    }
}

Vector3f InitialModule::GetGravity(const ParticleMainSettings& settings, const ParticleRunState& state) const
{
    const Vector3f gravity = state.gravity * gravityModifier;
    return settings.moveWithTransform ? state.worldToLocal.MultiplyVector3(gravity) : gravity;
}

void InitialModule::EmitBatch(const ParticleMainSettings& settings, const ParticleRunState& state,
                              ParticleBuffer& particles, const ProceduralEmitBatch& batch)
{
    // Particles that move with the transform are kept in local space, where the emitter is the
    // identity.
    const Matrix4x4f& emitter = settings.moveWithTransform ? Matrix4x4f::kIdentity : state.localToWorld;
    const float t = batch.time / settings.lengthInSec;
    std::size_t end = particles.GetCount();
    // Room for the whole batch is made first, and `end` then marks the next free slot. On failure
    // nothing has been drawn from the generator.
    if (!particles.Resize(end + batch.count))
        return;
    for (std::uint32_t i = 0; i < batch.count; ++i)
    {
        const StartValues values = DrawStartValues(t);
        // The first `spread` particles are staggered in age. With life 1, age 0.8, spacing 0.1 and
        // phase 0.5, particle 1 has 0.05 left and is kept, while particle 2 is at -0.05 and is
        // dropped.
        const float spacing = i < batch.spread ? batch.spacing * (batch.phase + static_cast<float>(i)) : 0.0f;
        const float remaining = values.life - batch.age - spacing;
        if (remaining < 0.0f)
            continue;
        FillParticle(particles, end, values, emitter, remaining);
        ++end;
    }
    // Cuts off the slots reserved for particles that had already died.
    particles.Resize(end);
}
