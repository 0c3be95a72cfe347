// A counting semaphore that starts at zero. Any thread may signal or wait; none may be waiting when it is destroyed.
#pragma once

#include <semaphore.h>

class Semaphore
{
public:
    Semaphore() { Create(); }
    ~Semaphore() { DestroyMachSemaphore(); }

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Returns only after taking a signal, however often the wait is interrupted.
    void WaitForSignal();
    // Takes a signal if one is there; never waits.
    [[nodiscard]] bool TryTakeSignal();
    void Signal();

private:
    void Create();
    void DestroyMachSemaphore();

    sem_t m_Semaphore;
};
