// The stored main settings of a particle system: its cycle, delay, speed, seed and play flags. Read on the main thread;
// the update jobs only read them.
#pragma once

#include <cstdint>

struct ParticleMainSettings
{
    static constexpr float kMinLengthInSec = 0.1f;

    // One cycle, in seconds.
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    // The frame time is multiplied by this.
    float speed = 1.0f;
    // 0 draws a new seed from the process-wide counter at every reseed.
    std::uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // Particles live in the component's local space and move with it; off, they live in world space.
    bool moveWithTransform = true;

    // Brings stored values into range: not-finite ones take their defaults, the rest are raised to their minimums.
    void Clamp();
};
