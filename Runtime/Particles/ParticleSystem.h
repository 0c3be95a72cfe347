// The component that owns one particle effect: its main settings, its run state, its particles (a live buffer and a
// side buffer that parents emit into while its step may run) and its sixteen modules. Scripts do not reach it; it is
// driven by its stored settings, by the frame loop, by its renderer's visibility and by parents that use it as a
// sub-emitter. Every operation here is main-thread only except `Update`, which the frame loop runs as one job per
// system and which touches only that system. A main-thread reader of particles calls SyncUpdateJobs first.
#pragma once

#include "Core/Containers/List.h"
#include "Objects/Component.h"
#include "Particles/EmissionModule.h"
#include "Particles/InitialModule.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleDrawSettings.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Particles/ParticleSubEmitters.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ClampVelocityModule;
class ColorBySpeedModule;
class ColorModule;
class CollisionModule;
class ExternalForcesModule;
class ForceModule;
class ParticleSystemRenderer;
class RotationBySpeedModule;
class RotationModule;
class SizeBySpeedModule;
class SizeModule;
class SubModule;
class UVModule;
class VelocityModule;
struct ParticleRenderScratch;

class ParticleSystem final : public Component
{
    DECLARE_OBJECT_CLASS(ParticleSystem, Component)

public:
    // The most sub-steps one update takes; longer stretches are stepped in longer steps or cut.
    static constexpr int kMaxStepsPerUpdate = 10000;
    // The fixed step when the time manager gives none.
    static constexpr float kDefaultFixedStep = 0.02f;
    static constexpr std::size_t kMaxPendingSubEmissions = 1024;

    explicit ParticleSystem(MemoryLabel label);
    ~ParticleSystem() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void ResetFromContext() override;
    void Deactivate(DeactivateMode mode) override;

    // Life cycle.
    void Play(bool prewarmIfHalted = true);
    // Without restart: steps once by `time` and pauses. With restart: rebuilds the system as it would be `time`
    // after a fresh play, then pauses.
    void Simulate(float time, bool restart);
    void Clear(bool finish);
    void Cull();
    // The renderer became visible again.
    void Uncull();
    void OnBecameInvisible();
    bool CanCull() const;
    bool IsListed() const { return m_ActiveIndex >= 0; }
    // The raycasts of world collision this system may spend in the current frame.
    std::int32_t GetRaycastBudget() const { return m_RaycastBudget; }

    // The frame loop: after the scripts' and animations' update, and after the late update.
    static void BeginUpdateAll();
    static void EndUpdateAll();
    // Waits for the frame's update jobs and finishes their steps.
    static void SyncUpdateJobs();
    static std::span<ParticleSystem* const> GetActiveList();

    // Steps the system once on this thread, as Simulate does.
    void StepNow(float dt, bool fixed, bool procedural);

    // For the modules, also inside the update job.
    const ParticleMainSettings& GetMainSettings() const { return *m_Settings; }
    ParticleMainSettings& GetMainSettings() { return *m_Settings; }
    ParticleRunState& GetRunState() { return *m_State; }
    const ParticleRunState& GetRunState() const { return *m_State; }
    // Fires the death sub-emitters of particle `index`, then moves the last particle into its slot.
    void KillParticle(ParticleBuffer& particles, std::size_t index);
    // Counts one sub-emission of `particle` through `slot` and carries it out, or queues it during a job step.
    void QueueSubEmission(EmissionCarry& carry, const SubEmitterSlot& slot, const ParticleBuffer& particles,
                          std::size_t particle, SubEmitterKind kind, int slotIndex, float t0, float dt, float maxTime);

    // For the renderer.
    std::size_t GetParticleCount() const { return m_Particles.GetCount(); }
    ParticleBuffer& GetParticles() { return m_Particles; }
    const ParticleBuffer& GetParticles() const { return m_Particles; }
    void GetUVTiles(int& x, int& y) const;
    // The render colours, sizes and frames of particles [first, end) of `particles` (this system's buffer or its
    // range of a combined one), from this system's modules.
    void ComputeRenderData(const ParticleBuffer& particles, ParticleRenderScratch& scratch, std::size_t first,
                           std::size_t end) const;
    // Turns on the spin axis of both buffers.
    void EnableAxisOfRotation();
    ParticleSystemRenderer* GetRenderer() const;
    // The renderer's draw mode, or camera facing without one.
    std::int32_t GetRendererRenderMode() const;

    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }
    const InitialModule& GetInitialModule() const { return m_InitialModule; }
    const ShapeModule& GetShapeModule() const { return m_ShapeModule; }
    const EmissionModule& GetEmissionModule() const { return m_EmissionModule; }
    const SizeModule& GetSizeModule() const { return *m_SizeModule; }
    const RotationModule& GetRotationModule() const { return *m_RotationModule; }
    const ColorModule& GetColorModule() const { return *m_ColorModule; }
    const UVModule& GetUVModule() const { return *m_UVModule; }
    const VelocityModule& GetVelocityModule() const { return *m_VelocityModule; }
    const ForceModule& GetForceModule() const { return *m_ForceModule; }
    const ExternalForcesModule& GetExternalForcesModule() const { return *m_ExternalForcesModule; }
    const ClampVelocityModule& GetClampVelocityModule() const { return *m_ClampVelocityModule; }
    const SizeBySpeedModule& GetSizeBySpeedModule() const { return *m_SizeBySpeedModule; }
    const RotationBySpeedModule& GetRotationBySpeedModule() const { return *m_RotationBySpeedModule; }
    const ColorBySpeedModule& GetColorBySpeedModule() const { return *m_ColorBySpeedModule; }
    const CollisionModule& GetCollisionModule() const { return *m_CollisionModule; }
    const SubModule& GetSubModule() const { return *m_SubModule; }

    // The node by which the shape module's mesh tells this system of changes.
    ListNode<Object>& GetShapeMeshUserNode() { return m_ShapeMeshNode; }

    // The next seed for a reseed with a stored seed of 0; the first in the process is 4920.
    static std::uint32_t NextAutomaticSeed();

    // The time manager's fixed step, and the sub-step of a frame of `scaled` seconds.
    static float GetFixedStep();
    static float GetStepSize(bool fixed, float scaled);

    // Per step, main thread: the snapshots, the side buffer merged, the per-step tables built.
    void BeginUpdate(float dt, bool fixed);
    // The step itself: the frame's job, or inline.
    void Update(float dt, bool fixed, bool procedural, std::int32_t budget);
    // Main thread: queued sub-emissions carried out, tables freed, bounds handed to the renderer.
    void EndUpdate();
    // Recomputes the bounds of the particles (or the analytic ones of a system that may be culled).
    void UpdateBounds();
    // The module pass, integration and post-modules of one sub-step over particles [first, count).
    void UpdateParticles(ParticleBuffer& particles, std::size_t first, float dt);

private:
    friend class ParticleActiveList;

    // Whether the settings and modules allow the analytic replay.
    bool ComputeSupportsProcedural() const;
    bool CanCullWith(std::int32_t renderMode) const;
    void TakeTransformSnapshot();
    void Prewarm();
    // Stops running and leaves the list, without restarting at the next play.
    void Pause();

    static void AssignRaycastBudgets();
    static int UpdateJob(void* userData);
    void UpdateFixedSteps(float step, bool procedural);
    void UpdateModules(ParticleBuffer& particles, std::size_t first, std::size_t end, float dt);
    void Integrate(ParticleBuffer& particles, std::size_t first, float dt);
    void UpdatePostModules(ParticleBuffer& particles, std::size_t first, float dt);
    void MergeSideBuffer();

    // Emission.
    int GetUsableSubEmitters(SubEmitterKind kind, SubEmitterList& out) const;
    std::size_t SetupSubEmitters();
    std::size_t CountSubStepEmission(float dt, bool fixed) const;
    void EmitAtStep(ParticleBuffer& particles, float t1, float step, std::uint32_t spread, std::uint32_t count,
                    float remainingSteps);
    void EmitInitialized(const EmissionCarry& carry, const Vector3f& emitterVelocity, const Matrix4x4f& emitter,
                         ParticleBuffer& particles, std::size_t first, float step, float t1, std::uint32_t spread,
                         float remainingSteps);
    void EmitSubBatch(const PendingSubEmission& record, bool intoSide);
    void FlushSubEmissions();
    void RecordEmitBatch(float t1, float step, std::uint32_t spread, std::uint32_t count);
    void UpdateProcedural();
    float LongestSubLifetime(std::vector<const ParticleSystem*>& chain) const;
    bool ComputeProceduralStart(float time, float& window);

    ParticleBuffer m_Particles;
    ParticleBuffer m_SideParticles;
    std::unique_ptr<ParticleMainSettings> m_Settings;
    std::unique_ptr<ParticleRunState> m_State;

    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    std::unique_ptr<SizeModule> m_SizeModule;
    std::unique_ptr<RotationModule> m_RotationModule;
    std::unique_ptr<ColorModule> m_ColorModule;
    std::unique_ptr<UVModule> m_UVModule;
    std::unique_ptr<VelocityModule> m_VelocityModule;
    std::unique_ptr<ForceModule> m_ForceModule;
    std::unique_ptr<ExternalForcesModule> m_ExternalForcesModule;
    std::unique_ptr<ClampVelocityModule> m_ClampVelocityModule;
    std::unique_ptr<SizeBySpeedModule> m_SizeBySpeedModule;
    std::unique_ptr<RotationBySpeedModule> m_RotationBySpeedModule;
    std::unique_ptr<ColorBySpeedModule> m_ColorBySpeedModule;
    std::unique_ptr<CollisionModule> m_CollisionModule;
    std::unique_ptr<SubModule> m_SubModule;

    float m_FrameDeltaTime = 1.0f;
    std::int32_t m_LastCollisionQuality = 0;
    std::int32_t m_BudgetSkipPeriod = 0;
    std::int32_t m_BudgetSkipCounter = 0;
    std::int32_t m_RaycastBudget = 0;
    std::int32_t m_ActiveIndex = -1;
    ListNode<Object> m_ShapeMeshNode{this};
    // The renderer's settings as they were when the step began.
    ParticleDrawSettings m_StepDraw;
};
