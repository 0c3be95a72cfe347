// The engine's lock. It is recursive: its holder may lock it again and must unlock it as often.
// A Mutex with static storage is usable before any constructor has run.
#pragma once

#include <mutex>

class Mutex
{
public:
    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }
    [[nodiscard]] bool TryLock() { return m_Mutex.try_lock(); }

    // Whether another thread holds the mutex at this moment.
    bool IsLocked()
    {
        if (!TryLock())
            return true;
        Unlock();
        return false;
    }

private:
    std::recursive_mutex m_Mutex;
};

// Holds a Mutex or a SemaphoreLock until the end of the scope: `const ScopedLock lock(m_Mutex);`
template <class Lockable>
class [[nodiscard]] ScopedLock
{
public:
    explicit ScopedLock(Lockable& lockable) : m_Lockable(lockable) { m_Lockable.Lock(); }
    ~ScopedLock() { m_Lockable.Unlock(); }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lockable& m_Lockable;
};
