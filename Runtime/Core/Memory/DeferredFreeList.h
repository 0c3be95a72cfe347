// Blocks that other threads have left for the main thread to free, in the order they came.
// Push and IsPending serve any thread; the rest is for the main thread.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Threads/Mutex.h"

#include <atomic>

class DeferredFreeList
{
public:
    void Push(void* block, MemoryLabel label);
    bool IsPending() const { return m_IsPending; }
    void Flush();
    void FlushAndReleaseStorage();

private:
    struct Entry
    {
        void* block;
        MemoryLabel label;
    };

    Mutex m_Mutex;
    dynamic_array<Entry> m_Entries{MemoryLabel::GfxThread};
    std::atomic<bool> m_IsPending = false;
};
