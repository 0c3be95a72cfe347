// Particles laid out by hand for the module tests.
#pragma once

#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleBuffer.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <cstdint>

struct TestParticle
{
    Vector3f place = Vector3f::kZero;
    Vector3f motion = Vector3f::kZero;
    // Normalised age, of a life of `life` seconds.
    float age = 0.0f;
    float life = 1.0f;
    std::uint32_t seed = 0;
    Vector3f extraMotion = Vector3f::kZero;
};

inline std::size_t AddTestParticle(ParticleBuffer& particles, const TestParticle& particle)
{
    const std::size_t i = particles.GetCount();
    particles.Resize(i + 1);
    particles.place[i] = particle.place;
    particles.motion[i] = particle.motion;
    particles.extraMotion[i] = particle.extraMotion;
    particles.angle[i] = 0.0f;
    if (particles.HasSpin())
        particles.spin[i] = 0.0f;
    if (particles.HasSpinAxis())
        particles.spinAxis[i] = Vector3f::kZAxis;
    particles.baseSize[i] = 1.0f;
    particles.baseColor[i] = {255, 255, 255, 255};
    particles.seed[i] = particle.seed;
    particles.totalLife[i] = particle.life;
    particles.remainingLife[i] = particle.life - particle.age * particle.life;
    for (int timer = 0; timer < particles.GetBirthTimerCount(); ++timer)
        particles.birthTimers[timer][i] = 0.0f;
    return i;
}

// A curve through (0, from) and (1, to), straight.
inline AnimationCurve StraightCurve(float from, float to)
{
    AnimationCurve curve;
    Keyframe keys[] = {{0.0f, from}, {1.0f, to}};
    keys[0].outSlope = to - from;
    keys[1].inSlope = to - from;
    curve.SetKeys(keys);
    return curve;
}

// The curve as a file would give it back: read, its closed forms are built and, when they fit, used.
inline MinMaxCurve ReadBack(const MinMaxCurve& curve)
{
    return Load(Store(curve), MinMaxCurve());
}

// A curve drawing between two constants, as read from a stored file.
inline MinMaxCurve Between(float low, float high)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxRandomBetweenConstants;
    const Keyframe lowKey[] = {{0.0f, low}};
    const Keyframe highKey[] = {{0.0f, high}};
    curve.minCurve.SetKeys(lowKey);
    curve.maxCurve.SetKeys(highKey);
    return ReadBack(curve);
}
