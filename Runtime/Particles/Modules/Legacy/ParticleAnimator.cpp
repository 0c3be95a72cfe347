/*
 * Ages, moves and colours the emitter's particles once a step, and asks for the game object's
 * destruction when the emitter is done. Animate settles the autodestruct state first, then brings
 * the rotation axis into the particles' space and walks the array, dropping dead particles and
 * rebuilding the bounds from the survivors. It reads worldSpace, sizeMargin and maxEnergy from the
 * state, so the emitter sets them before the call.
 */
#include "Particles/Modules/Legacy/ParticleAnimator.h"

#include "Core/Math/Quaternionf.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// Destroyed at once, in the next pass that destroys.
constexpr float kDestroyNow = -100.0f;
constexpr int kLastColor = 4;
// Just under 4, so that the index in ColorOverLife stays at 3 or less; at 4 the second colour's
// index would be -1.
constexpr float kLastColorTime = 4.0f - 1e-5f;

// The colour at life share `t` (0 at death, 4 at birth) in the five colours, the last of them at death.
ColorRGBA ColorOverLife(const std::array<ColorRGBA, 5>& colors, float t)
{
    // For t = 2.5 the index is 2 and f is 0.5, so colors[2] blends towards colors[1] with step
    // 128: a channel going from 0 to 200 gives 200 * 128 / 256 = 100.
    const auto index = static_cast<int>(t);
    const float f = t - static_cast<float>(index);
    const ColorRGBA& from = colors[static_cast<std::size_t>(kLastColor - index)];
    const ColorRGBA& to = colors[static_cast<std::size_t>(kLastColor - index - 1)];
    const int step = static_cast<int>(std::floor(f * 255.0f + 0.5f));
    const auto channel = [step](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a + (static_cast<int>(b) - static_cast<int>(a)) * step / 256);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}
} // namespace

bool ParticleAnimator::ShouldAutodestruct(const LegacyParticleState& state) const
{
    // The emitter asks this too, before a one-shot burst. With particles already seen, an empty
    // array is enough; when merely armed, the emitter must have emitted and since been switched
    // off.
    if (autodestruct == kAutodestructOff || !IsPlayingFlagSet())
        return false;
    if (autodestruct == kAutodestructArmedWithParticles)
        return true;
    return state.hasEmitted && !state.isEmitting;
}

void ParticleAnimator::Animate(dynamic_array<LegacyParticle>& particles, LegacyParticleState& state, float dt)
{
    if (particles.empty())
    {
        if (ShouldAutodestruct(state))
            DestroyObjectDelayed(GetGameObject(), kDestroyNow);
        return;
    }
    // Remembers that particles existed, so the next step that finds the array empty can destroy
    // the game object even while the emitter is still switched on.
    if (autodestruct == kAutodestructArmed)
        autodestruct = kAutodestructArmedWithParticles;
    if (stopSimulation)
        return;

    Vector3f axis = localRotationAxis;
    if (const Transform* transform = GetGameObject()->GetTransform())
    {
        const Quaternionf turn = transform->GetRotation();
        // Both axes must be in the particles' space before they are added: the local one is turned
        // into the world, or the world one back by the inverse rotation.
        axis = state.worldSpace ? worldRotationAxis + RotateVector(turn, localRotationAxis)
                                : localRotationAxis + RotateVector(Conjugate(turn), worldRotationAxis);
    }
    // An inverted box lets the first survivor set both corners; if none survives it stays
    // inverted, which the renderer takes as empty.
    state.boundsMin = Vector3f::kInfinite;
    state.boundsMax = -Vector3f::kInfinite;
    for (std::size_t i = 0; i < particles.size();)
    {
        LegacyParticle& particle = particles[i];
        particle.energy -= dt;
        // Written as a negation so that an energy that is not a number also ends the particle. The
        // last particle fills the gap and i stays put, so that one is stepped too; the array's
        // order is not kept.
        if (!(particle.energy > 0.0f))
        {
            particle = particles.back();
            particles.pop_back();
            continue;
        }
        AnimateParticle(particle, axis, dt);
        state.boundsMin = Min(state.boundsMin, particle.position);
        state.boundsMax = Max(state.boundsMax, particle.position);
        ++i;
    }
    // The largest size a particle can grow to in its life: margin 1, growth 0.5 and energy 2 give
    // 1.5 squared, 2.25. With negative growth the start size is already the largest.
    state.grownSizeMargin =
        sizeGrow >= 0.0f ? state.sizeMargin * std::pow(1.0f + sizeGrow, state.maxEnergy) : state.sizeMargin;
}

void ParticleAnimator::AnimateParticle(LegacyParticle& particle, const Vector3f& axis, float dt) const
{
    if (doesAnimateColor)
    {
        const float share = 4.0f * particle.energy / particle.startEnergy;
        // A particle without a start energy counts as at its end.
        const float t = std::isfinite(share) ? std::clamp(share, 0.0f, kLastColorTime) : 0.0f;
        particle.color = ColorOverLife(colors, t);
    }
    ParticleRandom& random = GetLegacyRandom(LegacyRandom::kAnimator);
    const auto jitter = [&](float spread) { return (random.NextFloat() * 2.0f - 1.0f) * spread * dt; };
    // Three separate statements fix the order of the draws; as arguments of one constructor call
    // their order would be unspecified.
    const float jx = jitter(randomForce.x);
    const float jy = jitter(randomForce.y);
    const float jz = jitter(randomForce.z);
    // The power makes damping independent of the frame rate: 0.25 over half a second keeps 0.5 of
    // the velocity, and two such steps keep 0.25.
    const Vector3f v = particle.velocity * std::pow(damping, dt) + force * dt + Vector3f(jx, jy, jz);
    particle.velocity = v + Cross(axis * dt, v);
    particle.position = particle.position + particle.velocity * dt;
    particle.size *= std::pow(1.0f + sizeGrow, dt);
    particle.rotation += particle.angularVelocity * dt;
}
