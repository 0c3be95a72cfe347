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

    void Unlock()
    {
        if (--m_Contenders != 0)
            m_Turn.Signal();
    }

private:
    std::atomic<int> m_Contenders = 0; // the holder and all who wait
    Semaphore m_Turn;
};
