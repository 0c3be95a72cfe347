#include "Core/Memory/DeferredFreeList.h"

#include "Core/Memory/HeapFault.h"

#include <algorithm>

void DeferredFreeList::Push(void* block, MemoryLabel label)
{
    const ScopedLock lock(m_Mutex);
    if (IsQueued(block))
        AbortOnSecondFree(block);
    m_Entries.push_back({block, label});
    m_IsPending = true;
}

void DeferredFreeList::Flush()
{
    if (m_IsFlushing)
        return;
    m_IsFlushing = true;
    for (;;)
    {
        {
            const ScopedLock lock(m_Mutex);
            m_Freeing.clear();
            // The emptied storage goes back, so that the list keeps it.
            m_Freeing.swap(m_Entries);
            m_IsPending = false;
        }
        if (m_Freeing.empty())
            break;
        for (const Entry& entry : m_Freeing)
            MemoryManager::DeallocateLabelled(entry.block, entry.label);
    }
    m_IsFlushing = false;
}

void DeferredFreeList::FlushAndReleaseStorage()
{
    // Freed outside the lock, where a free may flush what came meanwhile; a block queued after the flush is flushed
    // in its turn, so that none is left when the storage goes.
    dynamic_array<Entry> storage{MemoryLabel::GfxThread};
    dynamic_array<Entry> freeing{MemoryLabel::GfxThread};
    for (;;)
    {
        Flush();
        const ScopedLock lock(m_Mutex);
        if (m_Entries.empty())
        {
            storage.swap(m_Entries);
            freeing.swap(m_Freeing);
            break;
        }
    }
}

// Only the blocks that still wait: one of the batch being freed may already be back with its allocator and handed out
// again, and then freed once more, rightly.
bool DeferredFreeList::IsQueued(const void* block) const
{
    return std::ranges::any_of(m_Entries, [block](const Entry& entry) { return entry.block == block; });
}
