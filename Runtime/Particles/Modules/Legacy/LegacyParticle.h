// The older particle path's particle and the state that its emitter hands to the animator and the collider each
// step. Plain values.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Vector3f.h"
#include "Particles/ParticleRandom.h"

struct LegacyParticle
{
    Vector3f position;
    Vector3f velocity;
    float size = 0.0f;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    // Seconds left.
    float energy = 0.0f;
    float startEnergy = 0.0f;
    ColorRGBA color;
};

struct LegacyParticleState
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float sizeMargin = 0.0f;
    float grownSizeMargin = 0.0f;
    // Within 0 to 1e20.
    float maxEnergy = 0.0f;
    bool worldSpace = false;
    bool hasEmitted = false;
    bool isEmitting = false;
};

// The generators of the path's parts, each reset to its own fixed seed whenever a level loads.
enum class LegacyRandom
{
    kAnimator = 2,
    kCollider = 3,
    kMeshEmitter = 4,
    kEmitter = 5,
};

ParticleRandom& GetLegacyRandom(LegacyRandom which);
void ResetLegacyParticleRandoms();
