#include "Core/Threads/JobScheduler.h"

#include "Core/Log/Log.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/ProcessorCount.h"
#include "Core/Threads/SpinWait.h"

#include <algorithm>
#include <thread>

namespace
{
constexpr int kMaxWorkerCount = 128;
constexpr int kGroupCount = 4;

// A worker that runs out of jobs stays awake this long, watching for the next group, before it goes to sleep: the
// groups of one frame's pass follow each other closely, and a sleeping worker costs each submission a system call.
constexpr std::chrono::microseconds kStayAwake{250};

// The lock is held for a few loads and stores, so a contender spins for it a moment before it queues on its semaphore.
constexpr std::chrono::microseconds kSpinForLock{20};

// Owned, but never destroyed by exit(): that could run while the workers still need the memory manager.
JobScheduler* s_Scheduler = nullptr;
} // namespace

JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor) : m_Groups(groupCount)
{
    for (int i = 0; i < workerCount; ++i)
    {
        auto worker = std::make_unique<Thread>("VeltoWorker");
        const int processor = firstProcessor < 0 ? Thread::kAnyProcessor : firstProcessor + i;
        if (worker->Run(WorkerMain, this, Thread::kDefaultStackSize, processor))
            m_Workers.push_back(std::move(worker));
    }
}

JobScheduler::~JobScheduler()
{
    m_Quit = true;
    for (int i = 0; i < GetWorkerCount(); ++i)
        m_Wake.Signal();
    for (const std::unique_ptr<Thread>& worker : m_Workers)
        worker->WaitForExit(true);
}

int JobScheduler::BeginGroup(int maxJobCount)
{
    {
        const ScopedLock lock(m_SpinningLock);
        if (const int group = FindUnattendedFreeGroup(); group != kNoGroup)
            return m_Groups[group].jobs.Open(maxJobCount) ? group : kNoGroup;
    }
    LogError("JobScheduler: too many job groups");
    return kNoGroup;
}

// Called with the lock held. A worker still attached to a free group reads its counters, so the group cannot be reset
// yet; but that worker is on its way to the lock to leave.
int JobScheduler::FindUnattendedFreeGroup()
{
    for (;;)
    {
        bool isAnyFree = false;
        for (int group = 0; group < GetGroupCount(); ++group)
        {
            if (!m_Groups[group].jobs.IsFree())
                continue;
            if (m_Groups[group].attachedWorkers == 0)
                return group;
            isAnyFree = true;
        }
        if (!isAnyFree)
            return kNoGroup;

        m_Lock.Unlock();
        std::this_thread::yield();
        m_Lock.Lock();
    }
}

bool JobScheduler::SubmitJob(int group, JobFunction function, void* userData, int* resultSlot)
{
    const JobInfo job = {function, userData, resultSlot};
    if (m_Workers.empty())
    {
        job.Run();
        return true;
    }

    if (!CheckGroupIsOpen(group))
        return false;

    JobGroup& jobs = m_Groups[group].jobs;
    if (!jobs.Add(job))
    {
        LogError("JobScheduler: too many jobs in the group");
        return false;
    }
    WakeWorkers(jobs.CountUntakenJobs());
    return true;
}

void JobScheduler::WaitForGroup(int group)
{
    if (!CheckGroupIsOpen(group))
        return;

    JobGroup& jobs = m_Groups[group].jobs;
    if (jobs.CountUntakenJobs() > 0)
        m_ActiveGroup = group;
    jobs.Finish();
}

bool JobScheduler::CheckGroupIsOpen(int group) const
{
    if (group >= 0 && group < GetGroupCount() && !m_Groups[group].jobs.IsFree())
        return true;
    LogError("Invalid job group ID");
    return false;
}

// A worker that is just falling asleep can be missed. That loses no job, since the waiting thread runs what is left.
void JobScheduler::WakeWorkers(int count)
{
    int sleeping = m_SleepingWorkers;
    while (count > 0 && sleeping > 0)
    {
        if (!m_SleepingWorkers.compare_exchange_weak(sleeping, sleeping - 1))
            continue;
        m_Wake.Signal();
        --sleeping;
        --count;
    }
}

int JobScheduler::WorkerMain(void* scheduler)
{
    static_cast<JobScheduler*>(scheduler)->WorkUntilQuit();
    return 0;
}

void JobScheduler::WorkUntilQuit()
{
    int currentGroup = kNoGroup;
    while (!m_Quit)
    {
        if (const JobInfo* job = FetchJob(currentGroup))
        {
            m_Groups[currentGroup].jobs.Execute(*job);
        }
        else if (!SpinUntil([this] { return m_Quit || IsAnyJobUntaken(); }, kStayAwake))
        {
            ++m_SleepingWorkers;
            m_Wake.WaitForSignal();
        }
    }
}

// Leaves the worker attached to the group of the job it gets, or to none.
const JobInfo* JobScheduler::FetchJob(int& currentGroup)
{
    if (currentGroup == m_ActiveGroup)
    {
        if (const JobInfo* job = m_Groups[currentGroup].jobs.TakeJob())
            return job;
    }

    const ScopedLock lock(m_SpinningLock);
    if (currentGroup != kNoGroup)
        --m_Groups[currentGroup].attachedWorkers;

    const int firstGroup = m_ActiveGroup;
    for (int i = 0; i < GetGroupCount(); ++i)
    {
        currentGroup = (firstGroup + i) % GetGroupCount();
        if (const JobInfo* job = m_Groups[currentGroup].jobs.TakeJob())
        {
            m_ActiveGroup = currentGroup;
            ++m_Groups[currentGroup].attachedWorkers;
            return job;
        }
    }
    currentGroup = kNoGroup;
    return nullptr;
}

void JobScheduler::SpinningLock::Lock()
{
    if (!SpinUntil([this] { return lock.TryLock(); }, kSpinForLock))
        lock.Lock();
}

// Without the lock: a free group's counters may be changing, so the answer is only a hint.
bool JobScheduler::IsAnyJobUntaken() const
{
    for (const GroupSlot& slot : m_Groups)
    {
        if (slot.jobs.CountUntakenJobs() > 0)
            return true;
    }
    return false;
}

void CreateJobScheduler()
{
    DestroyJobScheduler();
    s_Scheduler = new JobScheduler(std::min(GetProcessorCount() - 1, kMaxWorkerCount), kGroupCount);
}

void DestroyJobScheduler()
{
    delete s_Scheduler;
    s_Scheduler = nullptr;
}

JobScheduler* GetJobScheduler()
{
    return s_Scheduler;
}
