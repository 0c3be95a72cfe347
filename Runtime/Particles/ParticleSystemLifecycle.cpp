/*
 * Runs the life cycle of a particle system: loading, playing, pausing, clearing, and culling while
 * invisible. Play, Simulate, Clear and Cull steer the same run-state flags: `isHalted` makes the
 * next Play restart the cycle, `emissionOff` makes Clear stop the system as well, and `isCulled`
 * marks one emptied until it is seen again. They call SyncUpdateJobs before touching particles or
 * flags, because a job may be stepping them. A culled system is rebuilt by Uncull, which replays
 * it through Simulate and resumes it with Play.
 */
#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transform.h"
#include "Particles/ParticleActiveList.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
bool IsGameObjectActive(const ParticleSystem& system)
{
    const GameObject* gameObject = system.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// Without a time manager both the cull and the uncull time read 0, so no time counts as elapsed.
double CurrentTime()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetCurrentTime() : 0.0;
}
} // namespace

void ParticleSystem::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // The shape's mesh changed or is going away: the worker steps that read its cache end first.
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMesh,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 SyncUpdateJobs();
                                 static_cast<ParticleSystem&>(object).m_ShapeModule.BuildMeshCache();
                             });
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMeshDelete,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 SyncUpdateJobs();
                                 static_cast<ParticleSystem&>(object).m_ShapeModule.ForgetMesh();
                             });
}

// Seeding and mesh lookup happen on every load; the snapshot and the start only for an active
// object in a mode other than Default.
void ParticleSystem::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    m_InitialModule.Reseed(*m_Settings);
    m_ShapeModule.ResolveMesh(*this, *m_Settings);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || mode == LoadMode::Default)
        return;
    TakeTransformSnapshot();
    // Lifts the block set by Transfer when reading, since Play does so only for a halted system.
    m_State->procedureBlocked = false;
    if (IsPlayingFlagSet() && m_Settings->playOnAwake)
        Play(true);
    // Also lists a system that Play did not start but that still holds particles.
    if (GetParticleCount() > 0 || m_State->isRunning)
        ParticleActiveList::Add(*this);
}

void ParticleSystem::ResetFromContext()
{
    Super::ResetFromContext();
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->QueryComponent<ParticleSystemRenderer>() != nullptr)
        return;
    std::string error;
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        AddComponent(*gameObject, ParticleSystemRenderer::kClassID, nullptr, &error));
    // On failure the system stays without a renderer, and GetRendererRenderMode then answers
    // camera facing.
    if (renderer == nullptr)
    {
        LogInfo(error, GetInstanceID());
        return;
    }
    renderer->SetMaterialCount(1);
    renderer->SetMaterialAt(kNoInstanceID, 0);
}

void ParticleSystem::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    SyncUpdateJobs();
    ParticleActiveList::Remove(*this);
}

void ParticleSystem::TakeTransformSnapshot()
{
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    // The matrix carries no scale, so the scale is kept apart in `emitterScale`. The inverse is
    // renewed together with it, as space conversions use the two as a pair.
    m_State->localToWorld = transform->GetLocalToWorldMatrixNoScale();
    Matrix4x4f::InvertGeneral3D(m_State->localToWorld, m_State->worldToLocal);
    m_State->emitterScale = transform->GetLossyScale();
}

void ParticleSystem::Play(bool prewarmIfHalted)
{
    ParticleRunState& state = *m_State;
    if (!IsGameObjectActive(*this) || state.isSubEmitter)
        return;
    SyncUpdateJobs();
    state.emissionOff = false;
    state.isRunning = true;
    // A paused system skips this block and resumes at its old cycle time.
    if (state.isHalted)
    {
        if (!m_Settings->prewarm)
            state.delayLeft = m_Settings->startDelay;
        else if (prewarmIfHalted)
            Prewarm();
        state.cycleTime = 0.0f;
        state.cycleCount = 0;
        state.pendingTime = 0.0f;
        state.emitCarry = EmissionCarry{};
        state.procedureBlocked = false;
    }
    // Stays culled, but Cull takes a new cull time, so a later Uncull counts from this play.
    if (state.isCulled && CanCull())
    {
        Cull();
        return;
    }
    ParticleActiveList::Add(*this);
}

void ParticleSystem::Prewarm()
{
    if (!m_Settings->prewarm || !m_Settings->looping)
        return;
    // Even with a time of 0 this can step, since ComputeProceduralStart sets the length of the
    // window.
    Simulate(0.0f, true);
    // The replay ends paused; a prewarmed system goes on playing from where it stands.
    m_State->isRunning = true;
    // Simulate's early exit leaves emission off, which would keep the system from emitting.
    m_State->emissionOff = false;
}

void ParticleSystem::Simulate(float time, bool restart)
{
    SyncUpdateJobs();
    ParticleRunState& state = *m_State;
    if (!std::isfinite(time))
        time = 0.0f;
    time = std::max(time, 0.0f);
    if (!restart)
    {
        state.isRunning = true;
        StepNow(time, true, false);
        Pause();
        return;
    }

    m_InitialModule.Reseed(*m_Settings);
    m_ShapeModule.Reseed(*m_Settings);
    // `isHalted` sends Play below into its restart branch, and `emissionOff` makes Clear stop and
    // unlist the system; Play then turns emission on again.
    state.isHalted = true;
    state.emissionOff = true;
    Clear(true);
    // False keeps Play out of Prewarm, which would call Simulate again without end.
    Play(false);
    // The start delay uses up time first: with 2 s left, a time of 5 leaves 3 to simulate, while a
    // time of 1 leaves 0 and a delay of 1.
    const float delayed = std::min(state.delayLeft, time);
    state.delayLeft -= delayed;
    const float rest = time - delayed;
    float window = 0.0f;
    if (!ComputeProceduralStart(rest, window))
    {
        // Leaves the system empty, stopped and unlisted, and the next Play starts it afresh.
        state.isHalted = true;
        state.emissionOff = true;
        Clear(false);
        return;
    }
    StepNow(window, true, CanCull());
    Pause();
}

void ParticleSystem::Pause()
{
    m_State->isRunning = false;
    // Not halted, so the next Play continues from here instead of restarting; the particles stay.
    m_State->isHalted = false;
    ParticleActiveList::Remove(*this);
}

void ParticleSystem::Clear(bool finish)
{
    SyncUpdateJobs();
    m_Particles.Resize(0);
    m_SideParticles.Resize(0);
    m_State->emitBatches.clear_dealloc();
    // With emission still on, the system keeps running and stays listed, only emptied.
    if (m_State->emissionOff)
    {
        m_State->isRunning = false;
        ParticleActiveList::Remove(*this);
    }
    if (finish)
    {
        // Bounds come first because EndUpdate hands them to the renderer.
        UpdateBounds();
        EndUpdate();
    }
}

bool ParticleSystem::CanCull() const
{
    return CanCullWith(GetRendererRenderMode());
}

void ParticleSystem::Cull()
{
    SyncUpdateJobs();
    m_State->isCulled = true;
    // If emission is on, `isRunning` survives this, and Uncull relies on it to tell that the
    // system should come back.
    Clear(false);
    m_State->cullTime = CurrentTime();
    ParticleActiveList::Remove(*this);
}

void ParticleSystem::OnBecameInvisible()
{
    // A system already culled is skipped, or its cull time would be overwritten and the time
    // before lost.
    if (IsPlayingFlagSet() && !m_State->isCulled && CanCull())
        Cull();
}

void ParticleSystem::Uncull()
{
    ParticleRunState& state = *m_State;
    if (!state.isCulled)
        return;
    // Cleared before the replay, or the Play calls below could cull the system again.
    state.isCulled = false;
    if (state.emissionOff || !state.isRunning || !IsPlayingFlagSet() || !CanCull())
        return;
    const double elapsed = CurrentTime() - state.cullTime;
    // Clear keeps cycle time and count, so the age can be rebuilt: 1.5 s into the cycle after 2
    // cycles of 5 s, culled for 4 s, gives 15.5.
    const double time = static_cast<double>(state.cycleTime) +
                        static_cast<double>(state.cycleCount) * static_cast<double>(m_Settings->lengthInSec) + elapsed;
    Simulate(static_cast<float>(time), true);
    // Simulate ends paused and unlisted; this resumes and lists the system, or restarts it if the
    // replay came out empty.
    Play(true);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr;
}

std::int32_t ParticleSystem::GetRendererRenderMode() const
{
    const ParticleSystemRenderer* renderer = GetRenderer();
    return renderer != nullptr ? renderer->GetDrawSettings().renderMode : kParticleCameraFacing;
}

void ParticleSystem::EnableAxisOfRotation()
{
    // Both buffers get the axis so that they match when the side buffer is merged.
    if (!m_Particles.HasSpinAxis())
        m_Particles.EnableSpinAxis();
    if (!m_SideParticles.HasSpinAxis())
        m_SideParticles.EnableSpinAxis();
}
