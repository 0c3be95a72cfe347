// Blocks that other threads have freed under a label whose allocator does not hold them (the main thread's
// temporaries above all), in the order they came, for the main thread to free. A block is queued once: a second free
// of one that still waits aborts on the thread that makes it. Push and IsPending serve any thread; the rest is for the
// main thread, which frees each queued block once, without the list's lock, so that the other threads never wait on
// those frees.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Threads/Mutex.h"

#include <atomic>

class DeferredFreeList
{
public:
    void Push(void* block, MemoryLabel label);
    bool IsPending() const { return m_IsPending; }
    // Frees what waits, also what comes while it does. A flush that the frees start is left to the one that runs.
    void Flush();
    void FlushAndReleaseStorage();

private:
    struct Entry
    {
        void* block;
        MemoryLabel label;
    };

    bool IsQueued(const void* block) const;

    Mutex m_Mutex;
    dynamic_array<Entry> m_Entries{MemoryLabel::GfxThread};
    // The entries that a flush has taken; changed under the mutex, read by the flush without it.
    dynamic_array<Entry> m_Freeing{MemoryLabel::GfxThread};
    std::atomic<bool> m_IsPending = false;
    bool m_IsFlushing = false;
};
