/*
 * Steps the active particle systems once per frame in three phases. BeginUpdate runs on the
 * calling thread and takes what a step needs from transform, physics and renderer; Update ages,
 * moves and emits particles, usually as a job; EndUpdate flushes delayed sub-emissions and hands
 * the bounds to the renderer. BeginUpdateAll opens the frame and waits only for steps that
 * raycast, SyncUpdateJobs waits for the rest, and EndUpdateAll adds collision messages and retires
 * finished systems. The shared s_Jobs links these calls, while each system's m_State carries its
 * clock and emission progress from step to step.
 */
#include "Core/Threads/JobScheduler.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Settings/QualitySettings.h"
#include "Objects/Transform.h"
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationBySpeedModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleActiveList.h"
#include "Particles/ParticleHierarchy.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Particles/SaturatingConvert.h"
#include "Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Frames shorter than this do no particle work.
constexpr float kSmallestFrame = 1e-4f;
// Update gives up below this length, which also keeps a zero step out of the division in
// UpdateFixedSteps.
constexpr float kSmallestStep = 1e-5f;
// Sub-steps of normal frames are at most this long.
constexpr float kLongestSubStep = 0.03f;
// A quality of world collision that raycasts one frame in five.
constexpr std::int32_t kSparseCollisionQuality = 2;
// Frames skipped between two raycasting frames: the counter runs 4, 3, 2, 1, 0 and a budget is
// given only at 0.
constexpr std::int32_t kSparseCollisionPeriod = 4;
constexpr std::int32_t kWorldCollision = 1;

// The frame's update jobs: systems that raycast form the first group, the others the second.
struct FrameJobs
{
    int raycastGroup = JobScheduler::kNoGroup;
    int otherGroup = JobScheduler::kNoGroup;
    bool pending = false;
    float deltaTime = 0.0f;
};
FrameJobs s_Jobs;

float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

bool IsActive(const ParticleSystem& system)
{
    const GameObject* gameObject = system.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

std::int32_t FrameRaycastBudget()
{
    const QualitySettings* quality = GetQualitySettings();
    // Without quality settings, or with a negative budget, the systems that share the budget get
    // no raycasts; those of collision quality 0 do not depend on it.
    return quality != nullptr ? std::max(0, quality->GetCurrent().particleRaycastBudget) : 0;
}
} // namespace

float ParticleSystem::GetFixedStep()
{
    const TimeManager* time = GetTimeManager();
    const float fixed = time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
    return std::isfinite(fixed) && fixed > 0.0f ? fixed : kDefaultFixedStep;
}

float ParticleSystem::GetStepSize(bool fixed, float scaled)
{
    if (fixed)
        return GetFixedStep();
    if (scaled <= kLongestSubStep)
        return scaled;
    // Equal sub-steps of at most kLongestSubStep, but never more of them than one update may take.
    const float steps = std::min(std::ceil(scaled / kLongestSubStep), static_cast<float>(kMaxStepsPerUpdate));
    // A scaled time of 0.05 needs ceil(1.67) = 2 steps of 0.025. Once kMaxStepsPerUpdate caps the
    // count, the steps grow longer than kLongestSubStep and no time is lost here.
    return scaled / steps;
}

std::span<ParticleSystem* const> ParticleSystem::GetActiveList()
{
    return ParticleActiveList::Get();
}

void ParticleSystem::BeginUpdateAll()
{
    const float dt = FrameDeltaTime();
    // Written as a negated comparison so that a NaN frame time returns too.
    if (!(dt >= kSmallestFrame))
        return;
    for (std::size_t i = 0; i < ParticleActiveList::GetCount();)
    {
        ParticleSystem& system = *ParticleActiveList::At(i);
        if (!IsActive(system))
        {
            ParticleActiveList::Remove(system);
            continue;
        }
        // Must be set before BeginUpdate, which reserves room for delayed sub-emissions only when
        // it finds this flag. EndUpdate resets it.
        system.m_State->deferSubEmissions = true;
        system.BeginUpdate(dt, false);
        ++i;
    }
    s_Jobs.pending = true;
    s_Jobs.deltaTime = dt;
    // Budgets have to be known before the split below, since a system with a budget above zero
    // goes to the raycast group.
    AssignRaycastBudgets();

    const std::span<ParticleSystem* const> systems = ParticleActiveList::Get();
    const auto raycasting = static_cast<int>(
        std::count_if(systems.begin(), systems.end(), [](const ParticleSystem* s) { return s->m_RaycastBudget > 0; }));
    const int others = static_cast<int>(systems.size()) - raycasting;
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr && raycasting > 0)
        s_Jobs.raycastGroup = scheduler->BeginGroup(raycasting);
    if (scheduler != nullptr && others > 0)
        s_Jobs.otherGroup = scheduler->BeginGroup(others);
    // A copy: a system stepped inline may not change the list, but the span must not dangle if it did.
    const std::vector<ParticleSystem*> stepped(systems.begin(), systems.end());
    for (ParticleSystem* system : stepped)
    {
        system->m_FrameDeltaTime = dt;
        const int group = system->m_RaycastBudget > 0 ? s_Jobs.raycastGroup : s_Jobs.otherGroup;
        // With no free group, or a refused job, the step runs here and now.
        if (scheduler == nullptr || group == JobScheduler::kNoGroup ||
            !scheduler->SubmitJob(group, &ParticleSystem::UpdateJob, system))
            UpdateJob(system);
    }
    if (s_Jobs.raycastGroup != JobScheduler::kNoGroup)
    {
        // Submitted steps that raycast are complete when BeginUpdateAll returns; those without a
        // budget may run on until SyncUpdateJobs. The scheduler cannot be null here, as the group
        // was opened through it.
        scheduler->WaitForGroup(s_Jobs.raycastGroup);
        s_Jobs.raycastGroup = JobScheduler::kNoGroup;
    }
}

// The job receives a single pointer, so the frame time and the raycast budget travel in the
// system's own fields, which BeginUpdateAll fills before it submits.
int ParticleSystem::UpdateJob(void* userData)
{
    auto& system = *static_cast<ParticleSystem*>(userData);
    system.Update(system.m_FrameDeltaTime, false, false, system.m_RaycastBudget);
    return 0;
}

// Closes the frame's open steps. EndUpdateAll and Render both call it; whichever comes first does
// the work and the other returns at once. EndUpdate then runs on the calling thread, after the
// jobs are done.
void ParticleSystem::SyncUpdateJobs()
{
    if (!s_Jobs.pending)
        return;
    if (s_Jobs.otherGroup != JobScheduler::kNoGroup)
    {
        GetJobScheduler()->WaitForGroup(s_Jobs.otherGroup);
        s_Jobs.otherGroup = JobScheduler::kNoGroup;
    }
    // Cleared first: finishing a step may play or clear systems, which sync again.
    s_Jobs.pending = false;
    if (!(s_Jobs.deltaTime >= kSmallestFrame))
        return;
    for (std::size_t i = 0; i < ParticleActiveList::GetCount(); ++i)
        ParticleActiveList::At(i)->EndUpdate();
}

void ParticleSystem::EndUpdateAll()
{
    SyncUpdateJobs();

    // A handler of the collision message may destroy any system: walk a copy of instance IDs.
    std::vector<InstanceID> messaging;
    for (ParticleSystem* system : ParticleActiveList::Get())
    {
        if (IsActive(*system) && system->m_CollisionModule->collisionMessages)
            messaging.push_back(system->GetInstanceID());
    }
    for (const InstanceID id : messaging)
    {
        auto* system = dynamic_cast<ParticleSystem*>(FindObjectInMemory(id));
        // Null when a handler earlier in this loop destroyed the system.
        if (system == nullptr)
            continue;
        system->m_Particles.hitLog.Flip();
        system->m_Particles.hitLog.Dispatch(*system);
    }

    for (std::size_t i = 0; i < ParticleActiveList::GetCount();)
    {
        ParticleSystem& system = *ParticleActiveList::At(i);
        ParticleRunState& state = *system.m_State;
        // Finished means no particles left and emission switched off, as UpdateFixedSteps does at
        // the end of a cycle that does not loop. A system that is merely empty between bursts
        // stays listed, since its emissionOff is false.
        if (system.GetParticleCount() == 0 && state.isRunning && state.emissionOff)
        {
            state.isRunning = false;
            ParticleActiveList::Remove(system);
            continue;
        }
        ++i;
    }
}

// Sets the number of raycasts each listed system may use this frame. Quality 0 gets its full
// particle count outside the shared budget; the other qualities split that budget. With 100 rays
// and systems of 10, 80 and 50 particles, the share is 33: the first pass gives 10, 33 and 33, and
// the 24 left over go to the second system, making 57.
void ParticleSystem::AssignRaycastBudgets()
{
    const std::span<ParticleSystem* const> systems = ParticleActiveList::Get();
    std::vector<ParticleSystem*> sharers;
    for (ParticleSystem* system : systems)
    {
        const CollisionModule& collision = *system->m_CollisionModule;
        if (collision.quality != system->m_LastCollisionQuality)
        {
            const std::int32_t period = collision.quality == kSparseCollisionQuality ? kSparseCollisionPeriod : 0;
            system->m_BudgetSkipPeriod = period;
            // Starting at the full period means that a system newly switched to the sparse quality
            // skips four frames before its first raycast. Other qualities have period 0 and never
            // skip.
            system->m_BudgetSkipCounter = period;
            system->m_LastCollisionQuality = collision.quality;
        }
        system->m_RaycastBudget = 0;
        const bool budgeted = IsActive(*system) && collision.enabled && collision.type == kWorldCollision &&
                              system->m_BudgetSkipCounter == 0;
        if (!budgeted)
            continue;
        const auto count = static_cast<std::int32_t>(std::min<std::size_t>(system->GetParticleCount(), INT32_MAX));
        if (collision.quality == 0)
            system->m_RaycastBudget = count;
        else
            sharers.push_back(system);
    }
    std::int32_t total = FrameRaycastBudget();
    if (!sharers.empty())
    {
        const std::int32_t share = std::max(0, total / static_cast<std::int32_t>(sharers.size()));
        const auto particleCount = [](const ParticleSystem* system) {
            return static_cast<std::int32_t>(std::min<std::size_t>(system->GetParticleCount(), INT32_MAX));
        };
        for (ParticleSystem* system : sharers)
        {
            system->m_RaycastBudget = std::min(share, particleCount(system));
            total = std::max(0, total - system->m_RaycastBudget);
        }
        for (ParticleSystem* system : sharers)
        {
            const std::int32_t extra = std::min(particleCount(system) - system->m_RaycastBudget, total);
            system->m_RaycastBudget += extra;
            total -= extra;
        }
    }
    for (ParticleSystem* system : systems)
    {
        if (system->m_BudgetSkipCounter == 0)
            system->m_BudgetSkipCounter = system->m_BudgetSkipPeriod;
        else
            --system->m_BudgetSkipCounter;
    }
}

// Runs the three phases back to back on the caller's thread. The raycast budget is whatever
// AssignRaycastBudgets stored last, since no new one is worked out here.
void ParticleSystem::StepNow(float dt, bool fixed, bool procedural)
{
    BeginUpdate(dt, fixed);
    Update(dt, fixed, procedural, m_RaycastBudget);
    EndUpdate();
}

void ParticleSystem::BeginUpdate(float dt, bool fixed)
{
    ParticleRunState& state = *m_State;
    // Read before TakeTransformSnapshot refreshes localToWorld; afterwards the old position would
    // be gone and the velocity below would come out as zero.
    const Vector3f previous = state.localToWorld.GetPosition();
    TakeTransformSnapshot();
    if (const PhysicsManager* physics = GetPhysicsManager())
        state.gravity = physics->GetGravity();
    if (state.isRunning && dt > kSmallestFrame)
    {
        // Moving 0.5 units in a 0.02 second frame gives a velocity of 25. This dt is not yet
        // scaled by the system's speed, and the test above keeps the division away from zero.
        state.emitterVelocity =
            m_Settings->moveWithTransform ? Vector3f::kZero : (state.localToWorld.GetPosition() - previous) / dt;
    }
    // What the step reads of the renderer, taken now: the late update may change it while the job runs.
    const ParticleSystemRenderer* renderer = GetRenderer();
    m_StepDraw = renderer != nullptr ? renderer->GetDrawSettings() : ParticleDrawSettings{};

    MergeSideBuffer();
    if (m_StepDraw.renderMode == kParticleMeshInstances)
        EnableHierarchyAxisOfRotation(*this);
    // Both buffers need spin storage before the step's modules write to it, because side particles
    // are later appended to the main buffer.
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled)
    {
        if (!m_Particles.HasSpin())
            m_Particles.EnableSpin();
        if (!m_SideParticles.HasSpin())
            m_SideParticles.EnableSpin();
    }
    if (m_SubModule->enabled)
    {
        SubEmitterList births{};
        const int count = GetUsableSubEmitters(kSubEmitterBirth, births);
        if (count > 0)
        {
            m_Particles.SetBirthTimerCount(count);
            m_SideParticles.SetBirthTimerCount(count);
        }
    }
    const std::size_t slots = SetupSubEmitters();
    state.pendingSubEmissions.clear();
    state.pendingCapacity = 0;
    if (state.deferSubEmissions && slots > 0)
    {
        const std::size_t estimate = CountSubStepEmission(dt, fixed);
        // Dividing the cap keeps slots * estimate from overflowing. If the cap were 100 with 3
        // slots, an estimate of 34 would exceed 100 / 3 = 33 and take the cap, while 33 would give
        // 99. The slots > 0 test above protects the division.
        state.pendingCapacity = estimate > kMaxPendingSubEmissions / slots
                                    ? kMaxPendingSubEmissions
                                    : std::min(slots * estimate, kMaxPendingSubEmissions);
        if (!state.pendingSubEmissions.reserve(state.pendingCapacity))
            state.pendingCapacity = 0;
    }
    if (m_CollisionModule->enabled)
        m_CollisionModule->BuildPlanes(state, *m_Settings);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->GatherSources(*m_Settings, state);
}

void ParticleSystem::Update(float dt, bool fixed, bool procedural, std::int32_t budget)
{
    ParticleRunState& state = *m_State;
    state.stepRaycastBudget = budget;
    // Negative speed or time counts as zero, and a non-finite dt as no time at all. Without a
    // fixed step, zero time ends in the early return below, so a system at speed 0 also skips
    // UpdateBounds.
    const float scaled = std::isfinite(dt) ? std::max(0.0f, m_Settings->speed) * std::max(0.0f, dt) : 0.0f;
    const float step = GetStepSize(fixed, scaled);
    if (!(step >= kSmallestStep))
        return;
    if (state.isRunning)
    {
        state.pendingTime += scaled;
        // Emission over distance happens once per update, before the sub-steps and for the whole
        // scaled time; the other types emit inside UpdateFixedSteps.
        if (m_EmissionModule.enabled && m_EmissionModule.type == EmissionModule::kOverDistance && !state.emissionOff)
        {
            const float length = m_Settings->lengthInSec;
            const float t0 = state.cycleTime;
            const float end = t0 + state.pendingTime;
            const float t1 = m_Settings->looping ? std::fmod(end, length) : std::min(end, length);
            const EmissionCount count =
                m_EmissionModule.CountEmission(state.emitCarry, state.emitterVelocity, t0, t1, scaled, length);
            EmitAtStep(m_Particles, t1, scaled, count.fromRate, count.total, 0);
        }
        UpdateFixedSteps(step, procedural);
        if (procedural)
            UpdateProcedural();
    }
    UpdateBounds();
}

void ParticleSystem::UpdateFixedSteps(float step, bool procedural)
{
    ParticleRunState& state = *m_State;
    // A start delay uses up pending time first. With 0.05 pending and 0.02 of delay left, the
    // delay ends and 0.03 remains; with 1.0 left, 0.95 of delay remains and no step runs.
    if (state.delayLeft > 0.0f)
    {
        const float delay = state.delayLeft;
        state.delayLeft = std::max(0.0f, delay - state.pendingTime);
        state.pendingTime = std::max(0.0f, state.pendingTime - delay);
    }
    // Time shorter than one step stays in pendingTime and counts toward the next update.
    if (!(state.pendingTime >= step))
        return;
    // Time beyond what one update may step is dropped.
    const float longest = step * static_cast<float>(kMaxStepsPerUpdate);
    if (state.pendingTime > longest)
        state.pendingTime = longest;
    const auto steps = static_cast<std::int64_t>(state.pendingTime / step);
    // The steps still to come after the first. EmitAtStep receives after - i, so four steps pass
    // 3, 2, 1 and 0.
    const std::int64_t after = steps - 1;
    const float length = m_Settings->lengthInSec;
    const bool looping = m_Settings->looping;
    for (std::int64_t i = 0; state.pendingTime >= step && i < kMaxStepsPerUpdate; ++i)
    {
        const float t0 = state.cycleTime;
        state.cycleTime += step;
        for (PendingSubEmission& pending : state.pendingSubEmissions)
            pending.age += step;
        // With a length of 5, a clock at 5.2 counts one cycle and wraps to 0.2; a single step of
        // 12 from zero counts two and wraps to 2.
        if (looping && state.cycleTime > length)
        {
            // Exact, and the same as one subtraction whenever a step is shorter than a cycle.
            const float cycles = std::floor(state.cycleTime / length);
            state.cycleTime = std::fmod(state.cycleTime, length);
            const std::int64_t counted = std::int64_t{state.cycleCount} + SaturatingConvert<std::int32_t>(cycles);
            state.cycleCount = static_cast<std::int32_t>(std::min<std::int64_t>(counted, INT32_MAX));
        }
        if (!looping)
            state.cycleTime = std::min(state.cycleTime, length);
        const float t1 = state.cycleTime;
        if (!looping && t1 >= length)
        {
            state.isHalted = true;
            // EndUpdateAll looks for this flag and waits for the last particle to go before it
            // retires the system.
            state.emissionOff = true;
        }
        if (procedural)
        {
            for (ProceduralEmitBatch& batch : state.emitBatches)
                batch.age += step;
        }
        else
        {
            UpdateParticles(m_Particles, 0, step);
        }
        // Emission follows UpdateParticles, so the particles born in this step are not aged and
        // moved by that call as well.
        if (m_EmissionModule.enabled && m_EmissionModule.type != EmissionModule::kOverDistance && !state.emissionOff)
        {
            const EmissionCount count =
                m_EmissionModule.CountEmission(state.emitCarry, state.emitterVelocity, t0, t1, step, length);
            if (procedural)
                RecordEmitBatch(t1, step, count.fromRate, count.total);
            else
                EmitAtStep(m_Particles, t1, step, count.fromRate, count.total, static_cast<float>(after - i));
        }
        state.pendingTime -= step;
        MergeSideBuffer();
        if (!procedural && state.pendingTime >= step && m_ExternalForcesModule->enabled)
            UpdateBounds();
    }
}

void ParticleSystem::UpdateParticles(ParticleBuffer& particles, std::size_t first, float dt)
{
    UpdateModules(particles, first, particles.GetCount(), dt);
    Integrate(particles, first, dt);
    UpdatePostModules(particles, first, dt);
}

// The order matters: velocity and forces are added before the clamp, so that it sees their sum,
// and spin by speed comes last, so that it follows the clamped speed. Only particles from first up
// to, but not including, end are touched.
void ParticleSystem::UpdateModules(ParticleBuffer& particles, std::size_t first, std::size_t end, float dt)
{
    const ParticleMainSettings& settings = *m_Settings;
    const ParticleRunState& state = *m_State;
    InitialModule::BeginModulePass(particles, first, end, m_InitialModule.GetGravity(settings, state) * dt);
    if (m_RotationModule->enabled)
        m_RotationModule->AddSpin(particles, first, end);
    if (m_VelocityModule->enabled)
        m_VelocityModule->AddVelocity(settings, state, particles, first, end);
    if (m_ForceModule->enabled)
        m_ForceModule->AddForces(settings, state, particles, first, end, dt);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->AddForces(settings, state, particles, first, end, dt);
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->ClampVelocities(settings, state, particles, first, end);
    if (m_RotationBySpeedModule->enabled)
        m_RotationBySpeedModule->AddSpinBySpeed(particles, first, end);
}

void ParticleSystem::Integrate(ParticleBuffer& particles, std::size_t first, float dt)
{
    for (std::size_t i = first; i < particles.GetCount();)
    {
        particles.remainingLife[i] -= dt;
        // A particle at exactly 0 survives the step; one with 0.01 left and a dt of 0.02 is
        // killed.
        if (particles.remainingLife[i] < 0.0f)
        {
            // The last particle takes the slot and is aged in turn.
            KillParticle(particles, i);
            continue;
        }
        ++i;
    }
    const std::size_t count = particles.GetCount();
    for (std::size_t i = first; i < count; ++i)
        particles.place[i] = particles.place[i] + (particles.motion[i] + particles.extraMotion[i]) * dt;
    if (particles.HasSpin())
    {
        for (std::size_t i = first; i < count; ++i)
            particles.angle[i] += dt * particles.spin[i];
    }
}

void ParticleSystem::UpdatePostModules(ParticleBuffer& particles, std::size_t first, float dt)
{
    if (m_SubModule->enabled)
        m_SubModule->EmitFromLivingParticles(*this, *m_Settings, *m_State, particles, first, particles.GetCount(), dt);
    if (m_CollisionModule->enabled)
        m_CollisionModule->Collide(*this, *m_Settings, *m_State, particles, first, dt);
}

// Moves the side particles to the end of the main buffer. If that buffer cannot grow they are
// dropped, because the side buffer is emptied either way.
void ParticleSystem::MergeSideBuffer()
{
    const std::size_t count = m_SideParticles.GetCount();
    if (count == 0)
        return;
    const std::size_t at = m_Particles.GetCount();
    if (m_Particles.Resize(at + count))
        m_Particles.AppendFrom(m_SideParticles, at, m_Particles.HasSpinAxis(), m_Particles.GetBirthTimerCount() > 0);
    m_SideParticles.Resize(0);
}

void ParticleSystem::EndUpdate()
{
    ParticleRunState& state = *m_State;
    // Flushing has to precede the clearing below, or the delayed sub-emissions would be lost.
    if (!state.pendingSubEmissions.empty())
        FlushSubEmissions();
    state.birthSlots.clear();
    state.collisionSlots.clear();
    state.deathSlots.clear();
    state.pendingSubEmissions.clear_dealloc();
    state.pendingCapacity = 0;
    CollisionModule::ReleasePlanes(state);
    ExternalForcesModule::ReleaseSources(state);
    state.deferSubEmissions = false;
    // Merged before the bounds are computed, so that particles waiting in the side buffer are in
    // the main one by then.
    MergeSideBuffer();
    if (ParticleSystemRenderer* renderer = GetRenderer())
    {
        Vector3f boundsMin;
        Vector3f boundsMax;
        ComputeHierarchyBounds(*this, *renderer, boundsMin, boundsMax);
        renderer->SetLocalBounds(MinMaxAABB{boundsMin, boundsMax}.ToAABB());
    }
}
