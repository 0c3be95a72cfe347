#include "Core/Threads/JobGroup.h"

#include "Core/Threads/SpinWait.h"

#include <algorithm>

namespace
{
constexpr std::size_t kCapacityStep = 256;

// The jobs that others took are usually a few microseconds from their end when the waiter runs out of jobs to take.
constexpr std::chrono::microseconds kWatchBeforeSleep{200};
} // namespace

void JobInfo::Run() const
{
    const int result = function(userData);
    if (resultSlot)
        *resultSlot = result;
}

bool JobGroup::Open(int maxJobCount)
{
    const std::size_t size = std::max(maxJobCount, 0);
    if (!m_Jobs.reserve((size + kCapacityStep - 1) / kCapacityStep * kCapacityStep) ||
        !m_Jobs.resize_uninitialized(size))
        return false;

    m_NextJob = 0;
    m_JobCount = 0;
    m_State = 1;
    return true;
}

bool JobGroup::Add(const JobInfo& job)
{
    const std::size_t index = m_JobCount;
    if (index >= m_Jobs.size())
        return false;

    ++m_State;
    m_Jobs[index] = job;
    ++m_JobCount; // publishes the job
    return true;
}

const JobInfo* JobGroup::TakeJob()
{
    int next = m_NextJob;
    while (next < m_JobCount)
    {
        if (m_NextJob.compare_exchange_weak(next, next + 1))
            return &m_Jobs[next];
    }
    return nullptr;
}

void JobGroup::Execute(const JobInfo& job)
{
    job.Run();
    if (--m_State == 0)
        m_Done.Signal();
}

void JobGroup::Finish()
{
    if (--m_State != 0)
    {
        while (const JobInfo* job = TakeJob())
            Execute(*job);
        // Whoever finishes last signals the semaphore; once that happened, the wait below takes the signal at once.
        SpinUntil([this] { return m_State == 0; }, kWatchBeforeSleep);
        m_Done.WaitForSignal();
    }
    m_State = kFree;
}
