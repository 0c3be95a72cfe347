#include "Scripting/StoppedWorld.h"

#include "Core/Threads/Thread.h"
#include "Scripting/ThreadAttachment.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/profiler.h>

#include <atomic>

namespace
{
struct Request
{
    void (*work)(void*);
    void* data;
    bool done;
};

// Set by the main thread for the length of its collection; the pauses of other threads' collections leave it alone.
std::atomic<Request*> s_Request = nullptr;
thread_local bool t_WorldStopped = false;

void OnCollectorEvent(MonoProfiler* /*profiler*/, MonoProfilerGCEvent event, std::uint32_t /*generation*/,
                      mono_bool /*isSerial*/)
{
    // The last moment of the pause: the collection is over, the world still stands and the lock is still held.
    if (event != MONO_GC_EVENT_PRE_START_WORLD || !Thread::IsMainThread())
        return;
    Request* request = s_Request.load(std::memory_order_acquire);
    if (request == nullptr || request->done)
        return;
    request->done = true;
    t_WorldStopped = true;
    request->work(request->data);
    t_WorldStopped = false;
}
} // namespace

void WatchCollectorPauses()
{
    static const MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_gc_event_callback(profiler, OnCollectorEvent);
}

bool RunWithWorldStopped(void (*work)(void* data), void* data)
{
    Thread::AssertMainThread("RunWithWorldStopped");
    if (t_WorldStopped || mono_get_root_domain() == nullptr || s_Request.load(std::memory_order_relaxed) != nullptr)
        return false;
    Request request{work, data, false};
    const ScopedStopScriptingThreads engineThreadsKeptOut;
    s_Request.store(&request, std::memory_order_release);
    mono_gc_collect(0);
    s_Request.store(nullptr, std::memory_order_release);
    return request.done;
}

bool IsWorldStoppedForThisThread()
{
    return t_WorldStopped;
}
