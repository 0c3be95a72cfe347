// The drawing settings of a particle renderer as they are stored, with the names of its draw modes and orders. Plain
// data; the particle system takes a copy of them before each step.
#pragma once

#include <cstdint>

enum ParticleDrawMode : std::int32_t
{
    kParticleCameraFacing = 0,
    kParticleVelocityStretched = 1,
    kParticleFlatHorizontal = 2,
    kParticleUprightFacing = 3,
    kParticleMeshInstances = 4,
};

enum ParticleDrawOrder : std::int32_t
{
    kParticleUnsorted = 0,
    kParticleBackToFront = 1,
    kParticleAgeAscending = 2,
    kParticleAgeDescending = 3,
};

// The renderer's drawing settings, in stored order.
struct ParticleDrawSettings
{
    std::int32_t renderMode = kParticleCameraFacing;
    // The largest quad, as a share of the view's width.
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    // 1 turns vertex normals to the viewer, 0 out along the quad's corners.
    float normalDirection = 1.0f;
    std::int32_t sortMode = kParticleUnsorted;
};
