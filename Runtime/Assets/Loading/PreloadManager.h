// Runs every asynchronous load on one loading thread, one at a time, and hands the results to the main thread in
// portions that fit a frame. The thread starts with the first operation. Everything here is for the main thread except
// Enqueue. The loading mutex is taken before the queue mutex.
#pragma once

#include "Assets/Loading/PreloadManagerOperation.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Semaphore.h"
#include "Core/Threads/Thread.h"

class LoadProgress;

#include <condition_variable>
#include <cstdint>
#include <vector>

class PreloadManager
{
public:
    enum class Activation
    {
        WhenAllowed,
        Forced
    };

    ~PreloadManager() { StopLoadingThread(); }

    // Keeps a reference until the operation's completion callback has run.
    void Enqueue(PreloadManagerOperation& operation);

    // Once a frame: one step, or as many as it takes when an operation must finish in this frame.
    void UpdatePreloading();
    void StepMainThread(Activation activation = Activation::WhenAllowed);
    // Returns at once while an operation is being integrated: the operations left wait for that integration, which
    // the wait would be inside of.
    void WaitForAllOperations();
    bool IsBusy();
    // Main thread: whether it is integrating an operation now, so that what it calls cannot wait for the operations.
    bool IsIntegrating() const { return m_IsIntegrating; }

    // Keeps the loading thread from working on an operation. Loads go on being integrated during the wait.
    void LockLoading();
    void UnlockLoading() { m_LoadingMutex.Unlock(); }

    // The priority sets how much of a frame integration may take. Starting the thread resets it.
    ThreadPriority GetLoadingPriority() const { return m_Thread.GetPriority(); }
    void SetLoadingPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }

    // Finishes the operation under way and drops the queued ones.
    void StopLoadingThread();

    // Loading thread: the operation under way needs the main thread, or has moved on. Wakes a main thread that waits
    // for the operations to finish.
    void ReportProgress();

private:
    using Operation = OperationRef<PreloadManagerOperation>;

    void StartThreadIfNeeded();
    void LoadingThreadLoop();
    // Waits for an operation and makes it the current one; null when the thread is to stop.
    PreloadManagerOperation* PickNextOperation();
    void Load(PreloadManagerOperation& operation);
    void ReleaseFinishedOperations();
    bool MustFinishThisFrame();
    std::uint64_t GetProgress();
    // Returns once the loading thread has reported progress since `seen`, once nothing is left to load, or after a
    // short while in any case.
    void WaitForProgress(std::uint64_t seen);

    Thread m_Thread{"VeltoPreload"};
    Mutex m_LoadingMutex;
    // The operation that waits for the main thread, which signals the semaphore when it has integrated it.
    std::atomic<PreloadManagerOperation*> m_Waiting = nullptr;
    Semaphore m_Integrated;
    bool m_IsIntegrating = false;

    // Guards the members below it.
    std::mutex m_QueueMutex;
    std::condition_variable m_QueueChanged;
    std::vector<Operation> m_Queue;
    Operation m_Current;
    std::vector<Operation> m_Finished;
    bool m_IsStopping = false;
    // Counts the reports of the loading thread.
    std::uint64_t m_Progress = 0;
    std::condition_variable m_Progressed;
};

// What every integration step runs before it wakes the objects that the loading thread read, such as the upload of
// the textures they queued, so that waking them finds them on the device. The player installs it; none by default.
using PreloadIntegrationHook = void (*)();
void SetPreloadIntegrationHook(PreloadIntegrationHook hook);

// What loading asks of the procedural generation queue, which lives in a higher layer and installs these while it
// exists; the player makes none. The first two are for the main thread's step, the others for the loading thread.
struct ProceduralLoadHooks
{
    bool (*isLoadStampFinished)() = nullptr;
    void (*update)(bool stopping) = nullptr;
    // A level preload begins: the materials made from now on belong to it.
    void (*beginLoadStamp)() = nullptr;
    // Returns when they are all generated, advancing the progress as they are linked.
    void (*waitForLoadStamp)(LoadProgress& progress) = nullptr;
};
void SetProceduralLoadHooks(const ProceduralLoadHooks* hooks);
const ProceduralLoadHooks* GetProceduralLoadHooks();

// Made on first use. The other two do nothing when there is none.
PreloadManager& GetPreloadManager();
void ShutdownPreloadManager();
void DestroyPreloadManager();
