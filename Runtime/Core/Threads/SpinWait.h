// Waiting by watching memory, for waits that are usually over within microseconds: cheaper than falling asleep on a
// semaphore and being woken, which costs a system call on each side. Any thread.
#pragma once

#include <chrono>
#include <thread>

// Tells the processor that this thread is spinning, which spares the memory bus and a hyper-thread sibling.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

// Watches `isDone` for at most `limit`; true as soon as it holds, false when the time ran out first. Now and then it
// offers the processor to other threads, so that on a busy machine the spinning does not hold up the thread that it
// is waiting for.
template <class Predicate>
bool SpinUntil(Predicate isDone, std::chrono::microseconds limit)
{
    constexpr int kChecksBetweenYields = 64;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        for (int i = 0; i < kChecksBetweenYields; ++i)
        {
            if (isDone())
                return true;
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until)
            return isDone();
        std::this_thread::yield();
    }
}
