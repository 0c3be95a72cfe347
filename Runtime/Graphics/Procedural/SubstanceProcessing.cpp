/*
 * Carries texture generation requests from materials to the generation thread and its results back
 * to textures. Input values gather in a job on the input-change list, which QueueRebuild moves to
 * the rebuild list; a material without linked data goes to the waiting list instead and has its
 * values applied directly. Update wakes the thread, uploads finished jobs and frees them. Jobs are
 * owned by the list that holds them, whereas materials are only pointed to, so RemoveMaterial must
 * run before a material goes away.
 */
#include "Graphics/Procedural/SubstanceProcessing.h"

#include "Assets/Files/LoadProgress.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Log/Log.h"
#include "Core/Memory/MemoryManager.h"
#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Procedural/ProceduralTexture.h"
#include "Graphics/Procedural/SubstanceKit.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"

#include <algorithm>

namespace
{
constexpr double kPollSeconds = 0.001;
constexpr int kNormalPriorityLevel = 2;
constexpr int kHighPriorityLevel = 3;

// Written by the create and destroy functions without a lock, so neither may run while another
// thread is fetching the queue.
SubstanceProcessing* s_Queue = nullptr;

// The lock ends with the call, so the answer describes one moment only and the list may change
// right after.
template <class List>
bool IsEmptyLocked(Mutex& mutex, const List& list)
{
    const ScopedLock lock(mutex);
    return list.empty();
}
} // namespace

SubstanceProcessing* GetSubstanceProcessing()
{
    return s_Queue;
}

namespace
{
// These use s_Queue without a null test. That holds because they are installed after the queue is
// made and removed before it is deleted.
const ProceduralLoadHooks kLoadHooks = {
    .isLoadStampFinished = [] { return s_Queue->IsLoadStampFinished(); },
    .update = [](bool stopping) { s_Queue->Update(stopping); },
    .beginLoadStamp = [] { s_Queue->IncrementLoadStamp(); },
    .waitForLoadStamp = [](LoadProgress& progress) { s_Queue->WaitForLoadStamp(&progress); },
};
} // namespace

SubstanceProcessing& CreateSubstanceProcessing()
{
    if (s_Queue == nullptr)
    {
        s_Queue = new SubstanceProcessing;
        s_Queue->StartGeneration();
        SetProceduralLoadHooks(&kLoadHooks);
    }
    return *s_Queue;
}

void DestroySubstanceProcessing()
{
    if (s_Queue == nullptr)
        return;
    // The hooks go first so that level loading stops calling in, then the thread stops, and only
    // then is the queue it works on deleted.
    SetProceduralLoadHooks(nullptr);
    s_Queue->StopGeneration();
    delete s_Queue;
    s_Queue = nullptr;
}

SubstanceProcessing::SubstanceProcessing()
{
    substanceContextInit(&m_RenderContext);
}

SubstanceProcessing::~SubstanceProcessing()
{
    // DestroySubstanceProcessing has stopped the thread already, so this must tolerate a second
    // call. With the thread gone, the lists can be emptied without their mutexes.
    StopGeneration();
    for (std::list<SubstanceJob*>* jobs : {&m_InputChangeList, &m_RebuildList, &m_ResultList})
    {
        for (SubstanceJob* job : *jobs)
            FreeJob(job);
        jobs->clear();
    }
    if (m_RenderContext != nullptr)
        substanceContextRelease(m_RenderContext);
}

// The job must already be off its list, or about to be cleared from it. Outputs that never got a
// buffer are skipped.
void SubstanceProcessing::FreeJob(SubstanceJob* job)
{
    for (auto& [texture, output] : job->outputs)
    {
        if (output.buffer != nullptr)
            MemoryManager::DeallocateLabelled(output.buffer, MemoryLabel::Substance);
    }
    delete job;
}

// The caller must hold the list's mutex, and for as long as it uses the returned job, since
// another thread could otherwise move or free it.
SubstanceJob* SubstanceProcessing::FindJob(const std::list<SubstanceJob*>& jobs, const ProceduralMaterial& material)
{
    auto found = std::ranges::find(jobs, &material, &SubstanceJob::material);
    return found == jobs.end() ? nullptr : *found;
}

// Each list is looked at under its own mutex: the generation thread changes them meanwhile.
bool SubstanceProcessing::IsIdle()
{
    if (!IsEmptyLocked(m_WaitingMutex, m_WaitingList) || !IsEmptyLocked(m_InputChangeMutex, m_InputChangeList) ||
        !IsEmptyLocked(m_RebuildMutex, m_RebuildList) || !IsEmptyLocked(m_ResultMutex, m_ResultList))
        return false;
    const ScopedLock lock(m_CurrentJobMutex);
    return m_CurrentJob == nullptr;
}

bool SubstanceProcessing::IsLoadStampFinished()
{
    // Read once, so that every list is compared with the same stamp even if the loading thread
    // raises it meanwhile.
    const int stamp = m_LoadStamp;
    const auto ofStamp = [stamp](const ProceduralMaterial* material) { return material->GetLoadStamp() == stamp; };
    const auto jobOfStamp = [stamp](const SubstanceJob* job) { return job->material->GetLoadStamp() == stamp; };
    {
        const ScopedLock lock(m_WaitingMutex);
        if (std::ranges::any_of(m_WaitingList, ofStamp))
            return false;
    }
    {
        // From here the checks follow the way a job travels, from input change to rebuild, current
        // job and result, so one that moves on between two checks can still be met further along.
        const ScopedLock lock(m_InputChangeMutex);
        if (std::ranges::any_of(m_InputChangeList, jobOfStamp))
            return false;
    }
    {
        const ScopedLock lock(m_RebuildMutex);
        if (std::ranges::any_of(m_RebuildList, jobOfStamp))
            return false;
    }
    {
        const ScopedLock lock(m_CurrentJobMutex);
        if (m_CurrentJob != nullptr && jobOfStamp(m_CurrentJob))
            return false;
    }
    const ScopedLock lock(m_ResultMutex);
    return !std::ranges::any_of(m_ResultList, jobOfStamp);
}

void SubstanceProcessing::WaitForLoadStamp(LoadProgress* progress)
{
    // While this is set, Update leaves animated materials alone, so they add no new work to the
    // wait.
    m_WaitingForStamp = true;
    std::size_t waiting = CountWaiting();
    if (progress != nullptr)
        progress->AddToTotal(waiting);
    while (!IsLoadStampFinished())
    {
        // Results are uploaded only by Update, so the main thread must run it here or it would
        // wait for itself. On any other thread the wait relies on the main thread still calling
        // Update.
        if (Thread::IsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            // Materials that joined the list meanwhile do not take progress back.
            const std::size_t now = CountWaiting();
            // Going from 5 waiting to 3 advances by 2. Going from 3 to 4 advances by 0, where the
            // plain unsigned difference would wrap to a huge number.
            progress->Advance(waiting > now ? waiting - now : 0);
            waiting = now;
        }
        Thread::Sleep(kPollSeconds);
    }
    m_WaitingForStamp = false;
}

void SubstanceProcessing::Update(bool stopping)
{
    if (!IsIdle())
    {
        // The semaphore logs its own failure; the thread is then woken by a later post.
        m_Semaphore.Signal();
        ++m_PostCount;
    }
    {
        // Values that no QueueRebuild has claimed by now are dropped with their jobs. To take
        // effect, a value needs its rebuild request before the next Update.
        const ScopedLock lock(m_InputChangeMutex);
        for (SubstanceJob* job : m_InputChangeList)
            FreeJob(job);
        m_InputChangeList.clear();
    }
    if (!m_WaitingForStamp && !stopping)
    {
        const TimeManager* time = GetTimeManager();
        const float now = time ? static_cast<float>(time->GetCurrentTime()) : 0.0f;
        const ScopedLock lock(m_AnimatedMutex);
        // A material may leave the list while it updates; the list is the main thread's alone.
        const std::vector<ProceduralMaterial*> animated = m_AnimatedList;
        for (ProceduralMaterial* material : animated)
        {
            // The copy may hold a material that has since been removed, so its address is looked
            // up in the live list before it is used.
            if (std::ranges::find(m_AnimatedList, material) != m_AnimatedList.end())
                material->UpdateAnimation(now);
        }
    }
    // The cap bounds the upload work of one frame: 100 finished jobs take three updates, of 40, 40
    // and 20.
    for (int integrated = 0; integrated < kMaxIntegrationsPerUpdate; ++integrated)
    {
        SubstanceJob* job = nullptr;
        {
            // The mutex is held just for the pop, so the generation thread can append results
            // while textures upload. Once popped, the job belongs to this loop.
            const ScopedLock lock(m_ResultMutex);
            if (m_ResultList.empty())
                break;
            job = m_ResultList.front();
            m_ResultList.pop_front();
        }
        for (auto& [texture, output] : job->outputs)
            texture->UploadGeneratedTexture(output);
        FreeJob(job);
    }
    if (stopping)
    {
        const ScopedLock lock(m_RebuildMutex);
        for (SubstanceJob* job : m_RebuildList)
            FreeJob(job);
        m_RebuildList.clear();
    }
}

// A value goes to the first place that fits: the material itself without linked data, a queued
// rebuild, a pending input change, or a new job. Setting the same name twice in one job keeps the
// later value.
void SubstanceProcessing::SetInputValue(ProceduralMaterial& material, const std::string& name,
                                        const SubstanceValue& value)
{
    if (material.IsBroken())
        return;
    if (material.GetLinkedData() == nullptr)
    {
        material.ApplyInputValue(name, value);
        return;
    }
    {
        // Joining a rebuild that is still queued lets that render pick up the value without
        // another request.
        const ScopedLock lock(m_RebuildMutex);
        if (SubstanceJob* job = FindJob(m_RebuildList, material))
        {
            job->inputValues[name] = value;
            return;
        }
    }
    {
        const ScopedLock lock(m_InputChangeMutex);
        if (SubstanceJob* job = FindJob(m_InputChangeList, material))
        {
            job->inputValues[name] = value;
            return;
        }
    }
    const ScopedLock lock(m_WaitingMutex);
    if (std::ranges::find(m_WaitingList, &material) == m_WaitingList.end())
    {
        auto* job = new SubstanceJob;
        job->material = &material;
        job->inputValues[name] = value;
        // Nests the input-change mutex inside the waiting one. QueueGeneration releases the first
        // before it takes the second; holding them in the opposite order could deadlock.
        const ScopedLock changes(m_InputChangeMutex);
        m_InputChangeList.push_back(job);
    }
    else
    {
        material.ApplyInputValue(name, value);
    }
}

void SubstanceProcessing::QueueRebuild(ProceduralMaterial& material)
{
    if (material.IsBroken())
        return;
    if (material.GetLinkedData() == nullptr)
    {
        // Remembers that a material set to load nothing was asked for during play. It is queued
        // for generation all the same.
        if (IsPlayingFlagSet() && material.GetLoadingBehavior() == ProceduralMaterial::kLoadingNothing)
            material.AddFlags(ProceduralMaterial::kFlagRequestedWhilePlaying);
        QueueGeneration(material);
        return;
    }
    // Both mutexes are held across the move, so no other thread can find the job missing from both
    // lists or present in both.
    const ScopedLock changes(m_InputChangeMutex);
    const ScopedLock rebuilds(m_RebuildMutex);
    // The queued job already collects new values through SetInputValue, so a second request adds
    // nothing.
    if (FindJob(m_RebuildList, material) != nullptr)
        return;
    auto found = std::ranges::find(m_InputChangeList, &material, &SubstanceJob::material);
    if (found != m_InputChangeList.end())
    {
        // The job itself changes lists, with its values and its ownership; nothing is copied or
        // freed.
        m_RebuildList.push_back(*found);
        m_InputChangeList.erase(found);
        return;
    }
    // No value is pending, so the job starts with an empty set of changes.
    auto* job = new SubstanceJob;
    job->material = &material;
    m_RebuildList.push_back(job);
}

void SubstanceProcessing::QueueGeneration(ProceduralMaterial& material)
{
    if (material.IsBroken() || material.GetLinkedData() != nullptr)
        return;
    SubstanceJob* job = nullptr;
    {
        const ScopedLock lock(m_InputChangeMutex);
        auto found = std::ranges::find(m_InputChangeList, &material, &SubstanceJob::material);
        if (found != m_InputChangeList.end())
        {
            job = *found;
            m_InputChangeList.erase(found);
        }
    }
    // The waiting list holds bare materials, so pending values must be stored in the material now
    // or be lost. The job is already off its list, so no other thread can reach it here.
    if (job != nullptr)
    {
        for (const auto& [name, value] : job->inputValues)
            material.ApplyInputValue(name, value);
        FreeJob(job);
    }
    const ScopedLock lock(m_WaitingMutex);
    if (std::ranges::find(m_WaitingList, &material) == m_WaitingList.end())
        m_WaitingList.push_back(&material);
}

// Does nothing for a material without the animated flag, and registering twice keeps a single
// entry.
void SubstanceProcessing::RegisterAnimatedMaterial(ProceduralMaterial& material)
{
    if ((material.GetFlags() & ProceduralMaterial::kFlagAnimated) == 0)
        return;
    const ScopedLock lock(m_AnimatedMutex);
    if (std::ranges::find(m_AnimatedList, &material) == m_AnimatedList.end())
        m_AnimatedList.push_back(&material);
}

// The order matters: the request lists are cleared first so that no new job starts for the
// material, then the running job is waited out, and the result list comes last because that job
// may still have put its result there.
void SubstanceProcessing::RemoveMaterial(ProceduralMaterial& material)
{
    {
        const ScopedLock animated(m_AnimatedMutex);
        if ((material.GetFlags() & ProceduralMaterial::kFlagAnimated) != 0)
            std::erase(m_AnimatedList, &material);
        // Taken between the animated and the waiting mutex, as the lock order demands.
        const ScopedLock processing(m_ProcessingMutex);
        const ScopedLock waiting(m_WaitingMutex);
        std::erase(m_WaitingList, &material);
    }
    const auto ofMaterial = [&material](SubstanceJob* job) {
        if (job->material != &material)
            return false;
        FreeJob(job);
        return true;
    };
    {
        const ScopedLock lock(m_RebuildMutex);
        m_RebuildList.remove_if(ofMaterial);
    }
    // Values set for the material without a rebuild yet would otherwise outlive it until the next frame.
    {
        const ScopedLock lock(m_InputChangeMutex);
        m_InputChangeList.remove_if(ofMaterial);
    }
    for (;;)
    {
        {
            const ScopedLock lock(m_CurrentJobMutex);
            // Without linked data of its own the material waits for any job.
            const LinkedSubstanceData* linked = material.GetLinkedData();
            // Linked data can be shared, so a job of another material with the same data also has
            // to finish first.
            if (m_CurrentJob == nullptr || (linked != nullptr && m_CurrentJob->material->GetLinkedData() != linked))
                break;
        }
        Thread::Sleep(kPollSeconds);
    }
    {
        const ScopedLock lock(m_ResultMutex);
        m_ResultList.remove_if(ofMaterial);
    }
    const ScopedLock lock(m_CurrentMaterialMutex);
    if (m_CurrentMaterial == &material)
        m_CurrentMaterial = nullptr;
    // A later material at the same address must not pass for this one in the renderer.
    const ProceduralMaterial* rendered = &material;
    // Clears the pointer only if it still names this material; if the renderer has moved on to
    // another, that one stays.
    m_LastRenderedMaterial.compare_exchange_strong(rendered, nullptr);
}

// Removes the owning material as a whole, so requests for its other textures go too. A texture
// without an owner is left alone.
void SubstanceProcessing::RemoveTextureMaterial(ProceduralTexture& texture)
{
    if (ProceduralMaterial* material = texture.GetOwningMaterial())
        RemoveMaterial(*material);
}

void SubstanceProcessing::SetProcessingPriority(int level)
{
    // The exact level is kept although the thread knows just two priorities, so that
    // ScopedSubstancePriority can restore it. Levels 2 and 3 run at normal priority, all others at
    // low.
    m_PriorityLevel = level;
    const bool normal = level == kNormalPriorityLevel || level == kHighPriorityLevel;
    m_Thread.SetPriority(normal ? ThreadPriority::Normal : ThreadPriority::Low);
}

ScopedSubstancePriority::ScopedSubstancePriority(int level)
{
    SubstanceProcessing* queue = GetSubstanceProcessing();
    m_Saved = queue ? queue->GetProcessingPriority() : 0;
    if (queue != nullptr)
        queue->SetProcessingPriority(level);
}

ScopedSubstancePriority::~ScopedSubstancePriority()
{
    // The queue is looked up again because it may have been destroyed within the scope. One
    // created within the scope gets level 0, the value saved when there was none.
    if (SubstanceProcessing* queue = GetSubstanceProcessing())
        queue->SetProcessingPriority(m_Saved);
}

std::size_t SubstanceProcessing::CountWaiting()
{
    const ScopedLock lock(m_WaitingMutex);
    return m_WaitingList.size();
}

std::size_t SubstanceProcessing::CountInputChanges()
{
    const ScopedLock lock(m_InputChangeMutex);
    return m_InputChangeList.size();
}

std::size_t SubstanceProcessing::CountRebuilds()
{
    const ScopedLock lock(m_RebuildMutex);
    return m_RebuildList.size();
}

std::size_t SubstanceProcessing::CountResults()
{
    const ScopedLock lock(m_ResultMutex);
    return m_ResultList.size();
}

// Passes ownership of the job to the result list. Jobs join at the back and Update takes them from
// the front, so they are uploaded in the order they finish.
void SubstanceProcessing::AppendResult(SubstanceJob* job)
{
    const ScopedLock lock(m_ResultMutex);
    m_ResultList.push_back(job);
}
