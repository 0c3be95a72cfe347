// The records of emission into other systems: the per-step table entry of one usable sub-emitter, and a sub-emission
// queued while the parent steps on a worker, to be carried out on the main thread when the step ends.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Particles/EmissionModule.h"

#include <array>
#include <cstdint>

class ParticleSystem;

enum SubEmitterKind : std::int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
};
constexpr int kSubEmitterKindCount = 3;

// Up to two sub systems of one kind, and all six, in reference order.
using SubEmitterList = std::array<ParticleSystem*, 2>;
using SubEmitterList6 = std::array<ParticleSystem*, 6>;

struct SubEmitterSlot
{
    // A copy of the sub system's emission settings.
    EmissionModule emission;
    // Birth slots only (0 otherwise): the sub system's start lifetime scalar, start delay, and cycle length (the
    // largest float when it loops).
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
};

struct PendingSubEmission
{
    // The carry after counting.
    float interval = 0.0f;
    float phase = 0.0f;
    // The parent particle's position and velocity, world space.
    Vector3f position;
    Vector3f velocity;
    SubEmitterKind kind = kSubEmitterBirth;
    // Index within that kind's table.
    int slot = 0;
    std::uint32_t count = 0;
    // How many of `count` are spread over the step; the rest come at its end.
    std::uint32_t spread = 0;
    float step = 0.0f;
    // The emission time within the sub system's cycle, and the time passed since the record was queued.
    float start = 0.0f;
    float age = 0.0f;
};
