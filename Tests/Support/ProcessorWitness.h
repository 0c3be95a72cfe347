// A thread that spins beside the threads a test watches and counts the processor time the machine gives it. A test
// that waits until the witness has had some processor time, rather than for a time on the clock, knows that the
// scheduler has handed the watched threads their fair chance to run too, however busy the machine is: what did not
// happen meanwhile could have.
#pragma once

#include <atomic>
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

class ProcessorWitness
{
public:
    ProcessorWitness() : m_Thread([this] { Spin(); }) { pthread_getcpuclockid(m_Thread.native_handle(), &m_Clock); }
    ~ProcessorWitness()
    {
        m_Stop.store(true, std::memory_order_relaxed);
        m_Thread.join();
    }
    ProcessorWitness(const ProcessorWitness&) = delete;
    ProcessorWitness& operator=(const ProcessorWitness&) = delete;

    // The processor time the witness has had so far. Takes no lock and no memory, so it may be called while the
    // script runtime's world stands still.
    std::chrono::nanoseconds Used() const
    {
        timespec used{};
        clock_gettime(m_Clock, &used);
        return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
    }

    // Yields until the witness has had `time` more of the processor; false if `limit` on the clock passes first.
    bool WaitUntilItHasHad(std::chrono::nanoseconds time, std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        const auto until = Used() + time;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Used() < until)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    void Spin() const
    {
        while (!m_Stop.load(std::memory_order_relaxed))
        {
        }
    }

    std::atomic<bool> m_Stop{false};
    clockid_t m_Clock{};
    std::thread m_Thread;
};
