// The procedural generation queue: where the main thread, the loading thread and the generation thread meet.
// Materials enter requests; the generation thread links unlinked materials, renders jobs and leaves them in the
// result list; the main thread's per-frame Update uploads the results, drives animated materials and wakes the
// generation thread through a semaphore. Level loading groups the materials it makes under a load stamp.
//
// There is at most one queue (GetSubstanceProcessing), made by CreateSubstanceProcessing and destroyed, after its
// thread has stopped, by DestroySubstanceProcessing; while it exists, level loading steps and waits for it. The
// player makes none. Each list has its own mutex. Lock order:
// the procedural input mutex, then the input-change mutex before the rebuild mutex, the animated mutex before the
// processing mutex before the waiting mutex; the current-job mutex is taken before the rebuild mutex.
#pragma once

#include "Core/Threads/Mutex.h"
#include "Core/Threads/Semaphore.h"
#include "Core/Threads/Thread.h"
#include "Graphics/Procedural/SubstanceInput.h"

#include <atomic>
#include <list>
#include <map>
#include <string>
#include <vector>

class LoadProgress;
class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceContext;

struct SubstanceJob
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> inputValues;
    std::map<ProceduralTexture*, SubstanceTextureOutput> outputs;
};

class SubstanceProcessing
{
public:
    static constexpr int kMaxIntegrationsPerUpdate = 40;

    SubstanceProcessing();
    ~SubstanceProcessing();

    SubstanceProcessing(const SubstanceProcessing&) = delete;
    SubstanceProcessing& operator=(const SubstanceProcessing&) = delete;

    // Main thread, once a frame; `stopping` also drops every rebuild request.
    void Update(bool stopping);
    bool IsIdle();
    bool IsLoadStampFinished();
    // With a progress, it advances as waiting materials are linked.
    void WaitForLoadStamp(LoadProgress* progress = nullptr);

    void SetInputValue(ProceduralMaterial& material, const std::string& name, const SubstanceValue& value);
    void QueueRebuild(ProceduralMaterial& material);
    void QueueGeneration(ProceduralMaterial& material);
    void RegisterAnimatedMaterial(ProceduralMaterial& material);
    void RemoveMaterial(ProceduralMaterial& material);
    void RemoveTextureMaterial(ProceduralTexture& texture);
    void SetProcessingPriority(int level);
    int GetProcessingPriority() const { return m_PriorityLevel; }
    ThreadPriority GetThreadPriority() const { return m_Thread.GetPriority(); }

    int GetLoadStamp() const { return m_LoadStamp; }
    // Loading thread, when a level preload starts.
    void IncrementLoadStamp() { ++m_LoadStamp; }
    SubstanceContext* GetRenderContext() const { return m_RenderContext; }

    // What the lists hold now, for those who watch the queue.
    std::size_t CountWaiting();
    std::size_t CountInputChanges();
    std::size_t CountRebuilds();
    std::size_t CountResults();
    // How often Update posted the semaphore.
    int GetPostCount() const { return m_PostCount; }
    Thread::ID GetGenerationThreadID() const { return m_GenerationThreadID.load(); }

    // Starts and stops the generation thread. A stopped queue holds no wake-up from before the stop: once started
    // again, the thread waits for the next post (made by Update while stopped, or after).
    void StartGeneration();
    void StopGeneration();

    // A finished job for the result list, as the generation side leaves it.
    void AppendResult(SubstanceJob* job);

private:
    static int GenerationThreadEntry(void* queue);
    void GenerationLoop();
    // One pass of the generation side: links what waits, then renders every rebuild. Answers whether it did work.
    bool ProcessPendingWork();
    void LinkWaitingMaterials();
    void RenderJob(SubstanceJob& job);
    void ClearCurrentJob();

    static SubstanceJob* FindJob(const std::list<SubstanceJob*>& jobs, const ProceduralMaterial& material);
    static void FreeJob(SubstanceJob* job);

    SubstanceContext* m_RenderContext = nullptr;
    // Grown by the loading thread, read by any.
    std::atomic<int> m_LoadStamp = 0;
    std::list<SubstanceJob*> m_InputChangeList;
    std::list<SubstanceJob*> m_RebuildList;
    std::list<SubstanceJob*> m_ResultList;
    std::vector<ProceduralMaterial*> m_WaitingList;
    Thread m_Thread{"VeltoSubstance"};
    Mutex m_RebuildMutex;
    Mutex m_ResultMutex;
    Mutex m_CurrentJobMutex;
    Mutex m_WaitingMutex;
    Mutex m_InputChangeMutex;
    SubstanceJob* m_CurrentJob = nullptr;
    ProceduralMaterial* m_CurrentMaterial = nullptr;
    Mutex m_CurrentMaterialMutex;
    std::vector<ProceduralMaterial*> m_AnimatedList;
    int m_PriorityLevel = 0;
    Mutex m_ProcessingMutex;
    Mutex m_AnimatedMutex;
    std::atomic<bool> m_WaitingForStamp = false;
    Semaphore m_Semaphore;
    int m_PostCount = 0;
    std::atomic<Thread::ID> m_GenerationThreadID{};
    std::atomic<bool> m_Quit = false;
    // The generation thread's own: the material whose values the renderer handle holds now.
    std::atomic<const ProceduralMaterial*> m_LastRenderedMaterial = nullptr;
};

// Null while there is no queue.
SubstanceProcessing* GetSubstanceProcessing();
SubstanceProcessing& CreateSubstanceProcessing();
void DestroySubstanceProcessing();

// Raises the queue's priority for a scope and puts the old one back.
class ScopedSubstancePriority
{
public:
    explicit ScopedSubstancePriority(int level);
    ~ScopedSubstancePriority();

    ScopedSubstancePriority(const ScopedSubstancePriority&) = delete;
    ScopedSubstancePriority& operator=(const ScopedSubstancePriority&) = delete;

private:
    int m_Saved;
};
