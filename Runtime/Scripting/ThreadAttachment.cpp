/*
 * Two mechanisms live here: a table of the threads attached to the Mono runtime, with a nesting
 * count for each under s_Mutex, and a gate under s_GateMutex that holds threads back while managed
 * code must stand still. ScopedThreadAttach joins them, passing the gate before it takes a place
 * in the table. An attachment kept for a thread's life is undone by a thread_local destructor,
 * unless the runtime's shut-down was recorded in between.
 */
#include "Scripting/ThreadAttachment.h"

#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"

#include <mono/metadata/threads.h>

#include <array>
#include <condition_variable>
#include <mutex>

namespace
{
struct AttachedThread
{
    Thread::ID thread{};
    MonoThread* runtimeThread = nullptr;
    int count = 0;

    bool IsFree() const { return count == 0; }
};

Mutex s_Mutex;
std::array<AttachedThread, kMaxAttachedThreads> s_Threads;

// Counts the runtimes' shut-downs, so that a kept attachment outliving one leaves it alone.
int s_Generation = 0;

// A thread's attachment for its life; detached as the thread ends.
struct KeptAttachment
{
    bool attached = false;
    int generation = 0;

    ~KeptAttachment()
    {
        if (!attached)
            return;
        bool isCurrent = false;
        {
            // The inner scope gives s_Mutex back before the detach, which takes it itself. An
            // attachment kept at generation 0 is left alone once a shut-down has raised
            // s_Generation to 1.
            const ScopedLock lock(s_Mutex);
            isCurrent = generation == s_Generation;
        }
        if (isCurrent)
            DetachCurrentThreadFromScripting();
    }
};

thread_local KeptAttachment t_Kept;

// The gate of managed calls from threads other than the main one.
std::mutex s_GateMutex;
std::condition_variable s_GateChanged;
bool s_GateClosed = false;
int s_ThreadsInside = 0;
int s_ThreadsWaiting = 0;
thread_local int t_CallDepth = 0;

// The caller holds s_Mutex. Free slots are passed over because their thread ID means nothing.
AttachedThread* FindCurrentThread()
{
    for (AttachedThread& slot : s_Threads)
    {
        if (!slot.IsFree() && Thread::EqualsCurrentThreadID(slot.thread))
            return &slot;
    }
    return nullptr;
}
} // namespace

void* AttachCurrentThreadToScripting(MonoDomain* domain)
{
    const ScopedLock lock(s_Mutex);
    AttachedThread* slot = FindCurrentThread();
    if (slot == nullptr)
    {
        for (AttachedThread& candidate : s_Threads)
        {
            if (slot == nullptr && candidate.IsFree())
                slot = &candidate;
        }
        if (slot == nullptr)
            return nullptr;
        slot->thread = Thread::GetCurrentThreadID();
        slot->runtimeThread = mono_thread_attach(domain);
    }
    ++slot->count;
    return slot;
}

bool DetachCurrentThreadFromScripting()
{
    const ScopedLock lock(s_Mutex);
    AttachedThread* slot = FindCurrentThread();
    if (slot == nullptr)
        return false;
    // Two nested attaches bring the count to 2; the first detach leaves 1, and only the second
    // detaches from the runtime and frees the slot.
    if (--slot->count == 0)
    {
        mono_thread_detach(slot->runtimeThread);
        *slot = {};
    }
    return true;
}

ScopedScriptingThreadCall::ScopedScriptingThreadCall()
{
    if (Thread::IsMainThread())
        return;
    m_Entered = true;
    // A nested stretch must not wait: the thread already counts in s_ThreadsInside, so a closed
    // gate would wait for it while it waited for the gate.
    if (t_CallDepth++ > 0)
        return;
    std::unique_lock lock(s_GateMutex);
    ++s_ThreadsWaiting;
    s_GateChanged.wait(lock, [] { return !s_GateClosed; });
    --s_ThreadsWaiting;
    ++s_ThreadsInside;
}

ScopedScriptingThreadCall::~ScopedScriptingThreadCall()
{
    if (!m_Entered || --t_CallDepth > 0)
        return;
    {
        const std::lock_guard lock(s_GateMutex);
        --s_ThreadsInside;
    }
    // Stoppers and held-back threads wait on the same condition, so waking just one could wake the
    // wrong kind.
    s_GateChanged.notify_all();
}

ScopedStopScriptingThreads::ScopedStopScriptingThreads()
{
    std::unique_lock lock(s_GateMutex);
    // Closed before the wait, so that newcomers cannot keep s_ThreadsInside above zero. The wait
    // gives up the mutex, which the leaving threads need.
    s_GateClosed = true;
    s_GateChanged.wait(lock, [] { return s_ThreadsInside == 0; });
}

ScopedStopScriptingThreads::~ScopedStopScriptingThreads()
{
    {
        const std::lock_guard lock(s_GateMutex);
        s_GateClosed = false;
    }
    s_GateChanged.notify_all();
}

int CountThreadsKeptOutOfScripting()
{
    const std::lock_guard lock(s_GateMutex);
    return s_ThreadsWaiting;
}

ScopedThreadAttach::ScopedThreadAttach(MonoDomain* domain)
{
    // m_Call is built before this body and destroyed after the destructor's, so both attach and
    // detach happen inside the gate.
    if (!Thread::IsMainThread())
        m_Handle = AttachCurrentThreadToScripting(domain);
}

ScopedThreadAttach::~ScopedThreadAttach()
{
    if (m_Handle != nullptr)
        DetachCurrentThreadFromScripting();
}

bool KeepCurrentThreadAttachedToScripting(MonoDomain* domain)
{
    if (Thread::IsMainThread() || t_Kept.attached)
        return true;
    if (AttachCurrentThreadToScripting(domain) == nullptr)
        return false;
    const ScopedLock lock(s_Mutex);
    t_Kept.attached = true;
    t_Kept.generation = s_Generation;
    return true;
}

void ForgetThreadsAttachedToScripting()
{
    const ScopedLock lock(s_Mutex);
    s_Threads = {};
    ++s_Generation;
}
