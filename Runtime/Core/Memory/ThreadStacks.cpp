#include "Core/Memory/ThreadStacks.h"

#include <algorithm>

namespace
{
constexpr std::size_t kStackCapacity = 65536;
}

ThreadStacks::Entry::Entry(const char* name) : thread(Thread::GetCurrentThreadID()), stack(kStackCapacity, name) {}

StackAllocator& ThreadStacks::CreateForThisThread(const char* name)
{
    const ScopedLock lock(m_Mutex);
    return m_Entries.emplace_front(name).stack;
}

void ThreadStacks::DestroyForThisThread()
{
    // Declared before the lock and so destroyed after it: a dying stack calls the memory manager.
    std::list<Entry> dying;
    const ScopedLock lock(m_Mutex);
    const auto entry = std::ranges::find_if(m_Entries, [](const Entry& candidate) {
        return !candidate.hasEnded && Thread::EqualsCurrentThreadID(candidate.thread);
    });
    if (entry == m_Entries.end())
        return;
    // Another thread may still hold a block of it (a buffer handed on, say), and free it after this thread is gone.
    if (entry->stack.HoldsBlocksAfterHandBacks())
        entry->hasEnded = true;
    else
        dying.splice(dying.end(), m_Entries, entry);
}

std::optional<std::size_t> ThreadStacks::FindBlockSize(const void* block) const
{
    const ScopedLock lock(m_Mutex);
    for (const Entry& entry : m_Entries)
    {
        if (entry.stack.Owns(block))
            return entry.stack.GetPtrSize(block);
    }
    return std::nullopt;
}

bool ThreadStacks::HandBackToWorker(void* block)
{
    std::list<Entry> dying;
    const ScopedLock lock(m_Mutex);
    for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
    {
        if (!entry->hasEnded && pthread_equal(entry->thread, Thread::GetMainThreadID()))
            continue;
        if (!entry->stack.Owns(block))
            continue;
        if (!entry->hasEnded)
        {
            entry->stack.HandBack(block);
            return true;
        }
        entry->stack.DeallocateForEndedOwner(block);
        if (entry->stack.IsEmpty())
            dying.splice(dying.end(), m_Entries, entry);
        return true;
    }
    return false;
}
