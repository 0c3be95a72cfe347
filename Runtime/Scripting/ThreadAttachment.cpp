#include "Scripting/ThreadAttachment.h"

#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"

#include <mono/metadata/threads.h>

#include <array>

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
            const ScopedLock lock(s_Mutex);
            isCurrent = generation == s_Generation;
        }
        if (isCurrent)
            DetachCurrentThreadFromScripting();
    }
};

thread_local KeptAttachment t_Kept;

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
    if (--slot->count == 0)
    {
        mono_thread_detach(slot->runtimeThread);
        *slot = {};
    }
    return true;
}

ScopedThreadAttach::ScopedThreadAttach(MonoDomain* domain)
{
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
