// Runs short, independent jobs on a fixed pool of worker threads. One thread opens a group, submits its jobs and
// waits for it exactly once; while it waits it runs the group's remaining jobs itself. A job's user data and result
// slot must live until that wait returns, and only then may its results be read. A worker that runs out of jobs, and
// a waiter whose last jobs are still running elsewhere, watch for a moment before they sleep: jobs of a few
// microseconds then cost no system calls.
#pragma once

#include "Core/Threads/JobGroup.h"
#include "Core/Threads/SemaphoreLock.h"
#include "Core/Threads/Thread.h"

#include <atomic>
#include <memory>
#include <vector>

class JobScheduler
{
public:
    static constexpr int kNoGroup = -1;

    JobScheduler(int workerCount, int groupCount, int firstProcessor = Thread::kAnyProcessor);
    ~JobScheduler();

    int GetWorkerCount() const { return static_cast<int>(m_Workers.size()); }

    // kNoGroup when all groups are open.
    [[nodiscard]] int BeginGroup(int maxJobCount);

    // False, and the job never runs, when the group is not open or is full. With no workers the job runs at once.
    bool SubmitJob(int group, JobFunction function, void* userData, int* resultSlot = nullptr);

    // Returns when all the group's jobs have finished, and frees the group.
    void WaitForGroup(int group);

private:
    struct GroupSlot
    {
        JobGroup jobs;
        int attachedWorkers = 0; // those that may take jobs without the lock; guarded by m_Lock
    };

    struct SpinningLock
    {
        SemaphoreLock& lock;
        void Lock();
        void Unlock() { lock.Unlock(); }
    };

    int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
    int FindUnattendedFreeGroup();
    bool CheckGroupIsOpen(int group) const;
    void WakeWorkers(int count);
    bool IsAnyJobUntaken() const;

    static int WorkerMain(void* scheduler);
    void WorkUntilQuit();
    const JobInfo* FetchJob(int& currentGroup);

    std::vector<GroupSlot> m_Groups;
    std::vector<std::unique_ptr<Thread>> m_Workers;
    SemaphoreLock m_Lock;
    SpinningLock m_SpinningLock{m_Lock};
    Semaphore m_Wake;
    std::atomic<int> m_SleepingWorkers = 0;
    std::atomic<int> m_ActiveGroup = 0; // a hint: where workers look first
    std::atomic<bool> m_Quit = false;
};

// The process-wide scheduler, with a worker for each processor but one. Null outside its life. Main thread only.
void CreateJobScheduler();
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
