// A lock that costs one atomic operation while nobody else wants it. It is not recursive: a thread that locks it
// twice waits for itself.
#pragma once

#include "Core/Threads/Semaphore.h"

#include <atomic>

class SemaphoreLock
{
public:
    void Lock()
    {
        if (++m_Contenders != 1)
            m_Turn.WaitForSignal();
    }

    // Takes the lock only when nobody holds or wants it; never waits.
    [[nodiscard]] bool TryLock()
    {
        int free = 0;
        return m_Contenders.load(std::memory_order_relaxed) == 0 && m_Contenders.compare_exchange_strong(free, 1);
    }

    void Unlock()
    {
        if (--m_Contenders != 0)
            m_Turn.Signal();
    }

private:
    std::atomic<int> m_Contenders = 0; // the holder and all who wait
    Semaphore m_Turn;
};
