// One batch of jobs inside the JobScheduler, reused from batch to batch. The thread that opened it adds jobs and
// finishes it; any thread takes and executes them, without a lock.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Threads/Semaphore.h"

#include <atomic>

using JobFunction = int (*)(void* userData);

struct JobInfo
{
    JobFunction function;
    void* userData;
    int* resultSlot; // may be null

    void Run() const;
};

class JobGroup
{
public:
    bool IsFree() const { return m_State == kFree; }

    // No other thread may be using the group meanwhile. False when there is no memory for the jobs.
    [[nodiscard]] bool Open(int maxJobCount);

    // False when the group already holds as many jobs as it was opened for.
    [[nodiscard]] bool Add(const JobInfo& job);

    int CountUntakenJobs() const { return m_JobCount - m_NextJob; }

    // Hands each job out once; null when none is left. The taker must Execute it.
    const JobInfo* TakeJob();
    void Execute(const JobInfo& job);

    // Helps with the jobs that are left, waits for those that others took, and frees the group.
    void Finish();

private:
    static constexpr int kFree = -1;

    // kFree, or the number of unfinished jobs plus one until Finish begins. Whoever brings it to zero is the last.
    std::atomic<int> m_State = kFree;
    std::atomic<int> m_NextJob = 0;
    std::atomic<int> m_JobCount = 0;
    dynamic_array<JobInfo> m_Jobs;
    Semaphore m_Done;
};
