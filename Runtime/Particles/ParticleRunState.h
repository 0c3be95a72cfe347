// A particle system's run-time state: where it is in its cycle, whether it plays, is culled or is driven by a parent,
// the snapshot of its transform and of gravity taken on the main thread before its step, and the per-step tables
// that its modules read. Never stored. Written by the main thread between steps and by the system's own update job
// during one.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector3f.h"
#include "Core/Math/Vector4f.h"
#include "Particles/EmissionModule.h"
#include "Particles/Modules/ForceSource.h"
#include "Particles/ParticleSubEmitters.h"

#include <cstdint>
#include <vector>

// Particles recorded for the analytic replay instead of being emitted: one emission of one step.
struct ProceduralEmitBatch
{
    float time = 0.0f;
    float age = 0.0f;
    float phase = 0.0f;
    float spacing = 0.0f;
    std::uint32_t count = 0;
    std::uint32_t spread = 0;
};

struct ParticleRunState
{
    // Scaled time received and not yet stepped.
    float pendingTime = 0.0f;
    float delayLeft = 0.0f;
    bool isRunning = false;
    // The next play restarts the cycle from 0.
    bool isHalted = true;
    // Emits no more: the cycle ended, or the system is driven as a sub-emitter.
    bool emissionOff = false;
    std::int32_t stepRaycastBudget = 0;
    // Driven by a parent's sub-emitter: play requests are ignored.
    bool isSubEmitter = false;
    // The step runs as a job: sub-emissions are queued, not carried out.
    bool deferSubEmissions = false;
    // The settings allow analytic simulation.
    bool supportsProcedural = true;
    bool procedureBlocked = false;
    bool isCulled = false;
    double cullTime = 0.0;
    std::int32_t cycleCount = 0;
    // Position and rotation of the transform (no scale) at the last step, and its inverse.
    Matrix4x4f localToWorld = Matrix4x4f::kIdentity;
    Matrix4x4f worldToLocal = Matrix4x4f::kIdentity;
    // World velocity of the transform over the last frame; zero when particles move with the transform.
    Vector3f emitterVelocity = Vector3f::kZero;
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    // The physics gravity, world space, taken on the main thread before the step.
    Vector3f gravity = Vector3f::kZero;
    // The particles' box of the last step, simulation space.
    Vector3f boundsMin = Vector3f::kZero;
    Vector3f boundsMax = Vector3f::kZero;
    float cycleTime = 0.0f;

    // Per-step tables, from BeginUpdate to EndUpdate.
    std::vector<SubEmitterSlot> birthSlots;
    std::vector<SubEmitterSlot> collisionSlots;
    std::vector<SubEmitterSlot> deathSlots;
    dynamic_array<PendingSubEmission> pendingSubEmissions{MemoryLabel::Particles};
    std::size_t pendingCapacity = 0;
    dynamic_array<ForceSource> forceSources{MemoryLabel::Particles};
    // Plane equations of the collision module: normal in x, y, z and distance in w.
    dynamic_array<Vector4f> collisionPlanes{MemoryLabel::Particles};
    // The first particle that world collision raycasts in the next step.
    std::int32_t raycastCursor = 0;

    dynamic_array<ProceduralEmitBatch> emitBatches{MemoryLabel::DynamicArray};
    EmissionCarry emitCarry;

    const std::vector<SubEmitterSlot>& GetSlots(SubEmitterKind kind) const
    {
        return kind == kSubEmitterBirth ? birthSlots : kind == kSubEmitterCollision ? collisionSlots : deathSlots;
    }
};
