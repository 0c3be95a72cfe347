#include "Assets/Loading/PreloadManager.h"

#include "Assets/Files/PersistentManager.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace
{
// Script constructors run on the loading thread.
constexpr std::size_t kLoadingStackSize = 4 << 20;

// The longest that the main thread waits for a report of the loading thread before it steps again. Every wait that
// matters is reported, so this only bounds the cost of one that is not.
constexpr std::chrono::milliseconds kLongestProgressWait{20};
// Seconds between steps while the main thread waits.
constexpr double kLockPollInterval = 0.004;
constexpr double kStopPollInterval = 0.01;

PreloadIntegrationHook g_IntegrationHook = nullptr;
std::atomic<const ProceduralLoadHooks*> g_ProceduralHooks = nullptr;

std::unique_ptr<PreloadManager> s_PreloadManager;

double GetIntegrationBudgetSeconds(ThreadPriority priority)
{
    switch (priority)
    {
    case ThreadPriority::Low:
        return 0.002;
    case ThreadPriority::Normal:
        return 0.010;
    case ThreadPriority::High:
        return 0.050;
    default:
        return 0.004;
    }
}
} // namespace

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = std::make_unique<PreloadManager>();
    return *s_PreloadManager;
}

void ShutdownPreloadManager()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->StopLoadingThread();
}

void DestroyPreloadManager()
{
    ShutdownPreloadManager();
    s_PreloadManager.reset();
}

void PreloadManager::Enqueue(PreloadManagerOperation& operation)
{
    operation.Retain();
    const std::scoped_lock lock(m_QueueMutex);
    m_Queue.emplace_back(&operation);
    m_QueueChanged.notify_one();
}

void PreloadManager::StartThreadIfNeeded()
{
    const std::scoped_lock lock(m_QueueMutex);
    if (m_Thread.IsRunning() || m_Queue.empty() || m_IsStopping)
        return;
    const auto entry = [](void* manager) {
        static_cast<PreloadManager*>(manager)->LoadingThreadLoop();
        return 0;
    };
    m_Thread.SetPriority(ThreadPriority::BelowNormal);
    m_Thread.Run(entry, this, kLoadingStackSize);
}

void PreloadManager::LoadingThreadLoop()
{
    while (PreloadManagerOperation* operation = PickNextOperation())
        Load(*operation);
}

PreloadManagerOperation* PreloadManager::PickNextOperation()
{
    std::unique_lock lock(m_QueueMutex);
    m_QueueChanged.wait(lock, [this] { return m_IsStopping || !m_Queue.empty(); });
    if (m_IsStopping)
        return nullptr;
    const auto next = std::ranges::max_element(m_Queue, {}, &PreloadManagerOperation::GetPriority);
    m_Current = std::move(*next);
    m_Queue.erase(next);
    return m_Current.get();
}

void PreloadManager::Load(PreloadManagerOperation& operation)
{
    const ScopedLock loading(m_LoadingMutex);
    operation.LoadOnLoadingThread();
    if (operation.NeedsMainThreadIntegration())
    {
        m_LoadingMutex.Unlock();
        m_Waiting = &operation;
        ReportProgress();
        m_Integrated.WaitForSignal();
        m_LoadingMutex.Lock();
    }
    const std::scoped_lock lock(m_QueueMutex);
    m_Finished.push_back(std::move(m_Current));
    ++m_Progress;
    m_Progressed.notify_all();
}

void PreloadManager::ReportProgress()
{
    const std::scoped_lock lock(m_QueueMutex);
    ++m_Progress;
    m_Progressed.notify_all();
}

std::uint64_t PreloadManager::GetProgress()
{
    const std::scoped_lock lock(m_QueueMutex);
    return m_Progress;
}

void PreloadManager::WaitForProgress(std::uint64_t seen)
{
    std::unique_lock lock(m_QueueMutex);
    m_Progressed.wait_for(lock, kLongestProgressWait,
                          [&] { return m_Progress != seen || (m_Current == nullptr && m_Queue.empty()); });
}

void SetPreloadIntegrationHook(PreloadIntegrationHook hook)
{
    g_IntegrationHook = hook;
}

void SetProceduralLoadHooks(const ProceduralLoadHooks* hooks)
{
    g_ProceduralHooks = hooks;
}

const ProceduralLoadHooks* GetProceduralLoadHooks()
{
    return g_ProceduralHooks;
}

void PreloadManager::StepMainThread(Activation activation)
{
    StartThreadIfNeeded();
    if (g_IntegrationHook != nullptr)
        g_IntegrationHook();
    if (const ProceduralLoadHooks* procedural = g_ProceduralHooks; procedural && !procedural->isLoadStampFinished())
    {
        std::unique_lock lock(m_QueueMutex);
        const bool stopping = m_IsStopping;
        lock.unlock();
        procedural->update(stopping);
    }
    GetPersistentManager().AwakeThreadLoadedObjects(GetIntegrationBudgetSeconds(GetLoadingPriority()));

    PreloadManagerOperation* waiting = m_Waiting;
    if (waiting != nullptr && (activation == Activation::Forced || waiting->GetAllowActivation()))
    {
        m_Waiting = nullptr;
        m_IsIntegrating = true;
        waiting->IntegrateOnMainThread();
        m_IsIntegrating = false;
        m_Integrated.Signal();
    }
    ReleaseFinishedOperations();
}

void PreloadManager::ReleaseFinishedOperations()
{
    std::unique_lock lock(m_QueueMutex);
    std::vector<Operation> finished = std::exchange(m_Finished, {});
    lock.unlock();
    for (Operation& operation : finished)
    {
        operation->InvokeCoroutineCallback();
        operation.reset();
    }
}

bool PreloadManager::MustFinishThisFrame()
{
    const auto mustFinish = [](const Operation& operation) { return operation && operation->MustFinishThisFrame(); };
    const std::scoped_lock lock(m_QueueMutex);
    return mustFinish(m_Current) || std::ranges::any_of(m_Queue, mustFinish);
}

void PreloadManager::UpdatePreloading()
{
    if (MustFinishThisFrame())
        WaitForAllOperations();
    else
        StepMainThread();
}

void PreloadManager::WaitForAllOperations()
{
    while (!m_IsIntegrating && IsBusy())
    {
        // Read before the step, so that what the loading thread reports during it ends the wait below.
        const std::uint64_t seen = GetProgress();
        // No script runs during the wait, so one that holds its level back could never let it go.
        StepMainThread(Activation::Forced);
        // Objects that the loading thread has read wait until it lets them be integrated, which it reports: until
        // then the main thread sleeps rather than asking again and again for the locks that the loading thread needs.
        if (!GetPersistentManager().HasIntegrableObjects())
            WaitForProgress(seen);
    }
}

bool PreloadManager::IsBusy()
{
    // The loading thread holds the loading mutex only for its current operation, so that mutex need not be tried.
    const std::scoped_lock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::LockLoading()
{
    while (!m_LoadingMutex.TryLock())
    {
        StepMainThread();
        Thread::Sleep(kLockPollInterval);
    }
}

void PreloadManager::StopLoadingThread()
{
    std::unique_lock lock(m_QueueMutex);
    m_IsStopping = true;
    m_QueueChanged.notify_one();
    lock.unlock();

    while (m_Thread.IsRunning())
    {
        StepMainThread(Activation::Forced);
        Thread::Sleep(kStopPollInterval);
    }
    m_Thread.WaitForExit();
    ReleaseFinishedOperations();

    lock.lock();
    const std::vector<Operation> dropped = std::exchange(m_Queue, {});
    m_IsStopping = false;
    lock.unlock();
    for (const Operation& operation : dropped)
    {
        operation->CleanupCoroutineCallback();
        operation->MarkDropped();
    }
}
