// Lets threads other than the main one run managed code for a while. A thread attaches before its managed calls and
// detaches after them; nested attachments of one thread share one attachment to the runtime. At most four threads
// are attached at a time; a fifth is refused, and its managed calls are then skipped with a logged message. The main
// thread is attached from start-up and never uses this. Any thread.
#pragma once

#include "Scripting/ScriptingTypes.h"

inline constexpr int kMaxAttachedThreads = 4;

// Null when all places are held by other threads.
void* AttachCurrentThreadToScripting(MonoDomain* domain);
// False when the calling thread was not attached.
bool DetachCurrentThreadFromScripting();
// Attaches the calling thread once for the rest of its life, for a thread that runs managed code again and again
// (the sound's): the attachment holds a place until the thread ends. True on the main thread and on a thread that
// holds one already; false when all places are held by other threads.
bool KeepCurrentThreadAttachedToScripting(MonoDomain* domain);
// Main thread, as the runtime shuts down once the threads that run scripts have stopped: forgets every attachment,
// so that a thread that ends later leaves the runtime alone.
void ForgetThreadsAttachedToScripting();

// Marks a stretch in which a thread other than the main one may run managed code. While the main thread holds a
// ScopedStopScriptingThreads, a thread that comes to such a stretch waits at its start; a stretch inside another of
// the same thread never waits, so a thread is never stopped in the middle of its work. On the main thread it does
// nothing.
class [[nodiscard]] ScopedScriptingThreadCall
{
public:
    ScopedScriptingThreadCall();
    ~ScopedScriptingThreadCall();

    ScopedScriptingThreadCall(const ScopedScriptingThreadCall&) = delete;
    ScopedScriptingThreadCall& operator=(const ScopedScriptingThreadCall&) = delete;

private:
    bool m_Entered = false;
};

// Keeps every other thread out of managed code for the length of a scope: waits until the threads inside a
// ScopedScriptingThreadCall have left it, and holds back those that come to one until the scope ends. For work that
// must see the managed heap hold still. Main thread only; the thread that holds it must not wait for one of the
// threads it stops. The runtime's own threads (the finalizer's) are not stopped.
class [[nodiscard]] ScopedStopScriptingThreads
{
public:
    ScopedStopScriptingThreads();
    ~ScopedStopScriptingThreads();

    ScopedStopScriptingThreads(const ScopedStopScriptingThreads&) = delete;
    ScopedStopScriptingThreads& operator=(const ScopedStopScriptingThreads&) = delete;
};

// How many threads wait at the start of a ScopedScriptingThreadCall for a ScopedStopScriptingThreads to end.
int CountThreadsKeptOutOfScripting();

// Attaches for the length of a scope, on any thread but the main one, as a ScopedScriptingThreadCall.
class ScopedThreadAttach
{
public:
    explicit ScopedThreadAttach(MonoDomain* domain);
    ~ScopedThreadAttach();

    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;

private:
    ScopedScriptingThreadCall m_Call;
    void* m_Handle = nullptr;
};
