/*
 * Checks the life of a Thread from start to join, the sleep, and the locks and semaphores that
 * threads wait on. Most of the tests run real threads against each other, so they are built to
 * hold whatever the scheduling: counters show whether two threads were ever inside a lock
 * together, and flags set before a signal show whether a waiter came back too early.
 */
#include "Core/Threads/Mutex.h"
#include "Core/Threads/SemaphoreLock.h"
#include "Core/Threads/Thread.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

using testing::ElementsAre;

namespace
{
// Gets its own Thread as the argument and ends only once that thread has been asked to quit.
int LoopUntilQuit(void* thread)
{
    EXPECT_FALSE(Thread::IsMainThread());
    while (!static_cast<Thread*>(thread)->IsQuitSignaled())
        std::this_thread::yield();
    return 0;
}
} // namespace

TEST(ThreadTest, RunsUntilAskedToQuitAndCanRunAgain)
{
    const LogCapture log;
    Thread thread;
    for (const std::size_t stackSize : {Thread::kDefaultStackSize, std::size_t{4} << 20})
    {
        ASSERT_TRUE(thread.Run(LoopUntilQuit, &thread, stackSize));
        EXPECT_TRUE(thread.IsRunning());
        // On the second pass this also shows that Run takes back the request to quit that ended
        // the first.
        EXPECT_FALSE(thread.IsQuitSignaled());
        // A thread runs once at a time.
        EXPECT_FALSE(thread.Run(LoopUntilQuit, &thread, stackSize));
        // The argument true asks the thread to quit before joining it; without that request
        // LoopUntilQuit would never return.
        thread.WaitForExit(true);
        EXPECT_FALSE(thread.IsRunning());
    }
    EXPECT_TRUE(Thread::IsMainThread());
    const auto kRunTwice = testing::HasSubstr("must be joined before it runs again");
    EXPECT_THAT(log.Errors(), ElementsAre(kRunTwice, kRunTwice));
}

TEST(ThreadTest, IsNotRunningWhenCreationFails)
{
    // 2^60 bytes is more than the address space of a process, so the system has to refuse the
    // thread.
    constexpr std::size_t kImpossibleStackSize = std::size_t{1} << 60;
    const LogCapture log;
    Thread thread;

    EXPECT_FALSE(thread.Run(LoopUntilQuit, &thread, kImpossibleStackSize));
    EXPECT_FALSE(thread.IsRunning());
    // Waiting for a thread that never started returns at once and logs nothing beyond the creation
    // error.
    thread.WaitForExit(true);
    EXPECT_THAT(log.Errors(), ElementsAre(testing::StartsWith("Error creating thread")));
}

TEST(ThreadTest, DestroyedUnjoinedItComplainsAndLeavesTheThreadRunning)
{
    // Static, because the thread is never joined and may still be using them when the test
    // returns; it also lets the lambda do without captures and so convert to a function pointer.
    static Semaphore s_Proceed;
    static Semaphore s_Finished;
    const auto body = [](void*) {
        s_Proceed.WaitForSignal();
        s_Finished.Signal();
        return 0;
    };
    const LogCapture log;

    // The temporary is destroyed at the end of this statement, while the body is still waiting for
    // s_Proceed, so the thread is certain to be unjoined.
    Thread("Loader").Run(body, nullptr);

    EXPECT_THAT(log.Errors(), ElementsAre("***Thread 'Loader' was not cleaned up!***"));
    s_Proceed.Signal();
    s_Finished.WaitForSignal();
}

TEST(ThreadTest, SleepsAtLeastTheTimeAskedToTheMicrosecond)
{
    using namespace std::chrono;
    // A stalled machine only makes a sleep longer, so the lower bound holds under any load.
    for (const double seconds : {0.05, 0.0015, 0.0000015})
    {
        const auto start = steady_clock::now();
        Thread::Sleep(seconds);
        const auto slept = duration_cast<microseconds>(steady_clock::now() - start);
        // Both sides are cut to whole microseconds: 1.5 of them ask for at least 1.
        EXPECT_GE(slept.count(), static_cast<long>(seconds * 1e6)) << seconds;
    }
}

TEST(MutexTest, IsLockedOnlyToOtherThreadsAndUntilTheLastUnlock)
{
    Mutex mutex;
    // Asks from a new thread, since IsLocked answers false to the thread that holds the mutex. The
    // join makes the result ready to read.
    const auto isLockedToOthers = [&] {
        bool isLocked = false;
        std::thread([&] { isLocked = mutex.IsLocked(); }).join();
        return isLocked;
    };

    mutex.Lock();
    mutex.Lock();
    EXPECT_FALSE(mutex.IsLocked());
    // Two locks need two unlocks, so after this one the mutex is still held.
    mutex.Unlock();
    EXPECT_TRUE(isLockedToOthers());
    mutex.Unlock();
    EXPECT_FALSE(isLockedToOthers());
}

TEST(SemaphoreTest, AnInterruptedWaitGoesOnWaiting)
{
    struct sigaction interrupt = {};
    struct sigaction previous = {};
    // An empty handler keeps the signal from ending the process. As the flags are zero, SA_RESTART
    // is not set, and a blocked system call comes back interrupted instead of being resumed by the
    // kernel.
    interrupt.sa_handler = [](int) {};
    sigaction(SIGUSR1, &interrupt, &previous);

    Semaphore semaphore;
    std::atomic<bool> isSignaled = false;
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        EXPECT_TRUE(isSignaled);
    });
    // The repeated signals make it likely that some arrive while the waiter is really blocked.
    for (int i = 0; i < 20; ++i)
    {
        Thread::Sleep(0.001);
        pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    // Set before the signal, so a wait that ended early, on an interruption, would still find it
    // false.
    isSignaled = true;
    semaphore.Signal();
    waiter.join();

    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(SemaphoreLockTest, AdmitsOneThreadAtATime)
{
    constexpr int kThreadCount = 4;
    constexpr int kRounds = 2000;
    SemaphoreLock lock;
    // A plain int on purpose: if two threads were inside the lock together, increments could be
    // lost and the total would fall short of 4 * 2000 = 8000.
    int total = 0;
    const auto count = [&] {
        for (int i = 0; i < kRounds; ++i)
        {
            const ScopedLock scope(lock);
            ++total;
        }
    };

    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreadCount; ++i)
        threads.emplace_back(count);
    // Destroying a jthread joins it, so every increment is done before the total is read.
    threads.clear();

    EXPECT_EQ(total, kThreadCount * kRounds);
}

// Each unlock lets exactly one waiter in, down to the last one, and the lock is then free.
TEST(SemaphoreLockTest, EachUnlockAdmitsOneWaiterUntilNoneIsLeft)
{
    constexpr int kWaiters = 3;
    // Shared with the waiters, which a broken lock may leave waiting after the test has failed.
    struct Shared
    {
        SemaphoreLock lock;
        std::atomic<int> admitted = 0;
        std::counting_semaphore<kWaiters> letGo{0};
    };
    const auto shared = std::make_shared<Shared>();
    // Taken before any waiter starts, so that none can get in until the first unlock.
    shared->lock.Lock();
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i)
        waiters.emplace_back([shared] {
            shared->lock.Lock();
            ++shared->admitted;
            // Keeps the lock held until the test has counted who is in.
            shared->letGo.acquire();
            shared->lock.Unlock();
        });
    // Gives the waiters time to queue; one that queues later takes the lock the same way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    shared->lock.Unlock();
    const auto waitForAdmitted = [&](int count) {
        // Bounded: ten seconds at most, however slow the machine.
        for (int step = 0; step < 10000 && shared->admitted < count; ++step)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return shared->admitted.load();
    };
    bool isEveryoneIn = true;
    for (int holder = 1; holder <= kWaiters && isEveryoneIn; ++holder)
    {
        isEveryoneIn = waitForAdmitted(holder) == holder;
        EXPECT_TRUE(isEveryoneIn) << "waiter " << holder << " was never let in";
        // Gives a second waiter, wrongly admitted with this one, time to show up in the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_LE(shared->admitted, holder) << "one waiter a turn";
        // Lets one holder go on to its unlock, which admits the next: the count goes 1, 2, 3.
        shared->letGo.release();
    }
    for (std::thread& waiter : waiters)
    {
        // A thread that was never let in would block a join for good, and destroying a std::thread
        // that is neither joined nor detached ends the program.
        if (isEveryoneIn)
            waiter.join();
        else
            waiter.detach();
    }
    if (isEveryoneIn)
    {
        EXPECT_TRUE(shared->lock.TryLock());
        shared->lock.Unlock();
    }
}

TEST(SemaphoreLockTest, TryLockTakesOnlyALockThatNobodyHoldsOrWants)
{
    SemaphoreLock lock;
    ASSERT_TRUE(lock.TryLock());
    // Even the thread that holds the lock cannot take it a second time.
    EXPECT_FALSE(lock.TryLock());

    std::jthread waiter([&] {
        lock.Lock();
        lock.Unlock();
    });
    lock.Unlock(); // hands the lock to the waiter if it is already queued
    // The waiter may still hold the lock or be about to take it, so the next TryLock has to come
    // after it has finished.
    waiter.join();
    ASSERT_TRUE(lock.TryLock());
    lock.Unlock();

    // Threads that try and threads that queue still get in one at a time.
    constexpr int kRounds = 2000;
    int total = 0;
    const auto count = [&](bool trying) {
        for (int i = 0; i < kRounds; ++i)
        {
            // A failed try falls back to queueing, so each round takes the lock exactly once,
            // whichever way it got in.
            if (!trying || !lock.TryLock())
                lock.Lock();
            ++total;
            lock.Unlock();
        }
    };
    std::vector<std::jthread> threads;
    for (const bool trying : {true, false, true, false})
        threads.emplace_back(count, trying);
    threads.clear();
    EXPECT_EQ(total, 4 * kRounds);
}
