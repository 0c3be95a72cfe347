#include "Core/Memory/DeferredFreeList.h"

void DeferredFreeList::Push(void* block, MemoryLabel label)
{
    const ScopedLock lock(m_Mutex);
    m_Entries.push_back({block, label});
    m_IsPending = true;
}

void DeferredFreeList::Flush()
{
    const ScopedLock lock(m_Mutex);
    // Cleared first, so that the frees below do not flush again.
    m_IsPending = false;
    for (const Entry& entry : m_Entries)
        MemoryManager::DeallocateLabelled(entry.block, entry.label);
    m_Entries.clear();
}

void DeferredFreeList::FlushAndReleaseStorage()
{
    const ScopedLock lock(m_Mutex);
    Flush();
    m_Entries.clear_dealloc();
}
