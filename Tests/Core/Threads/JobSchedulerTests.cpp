#include "Core/Threads/JobScheduler.h"
#include "Core/Threads/ProcessorCount.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

using testing::Each;
using testing::ElementsAre;

namespace
{
constexpr int kGroupCount = 4;
// Of processor time, spent spinning: a machine that holds the process for a while does not use it up.
constexpr std::chrono::seconds kPatience(5);

std::chrono::nanoseconds ThreadProcessorTime()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Yields until `isDone` holds, or the calling thread has spent `patience` of processor time in the wait; answers
// whether it holds.
template <class Predicate>
bool YieldUntil(Predicate isDone, std::chrono::nanoseconds patience)
{
    const auto until = ThreadProcessorTime() + patience;
    while (!isDone() && ThreadProcessorTime() < until)
        std::this_thread::yield();
    return isDone();
}

int Increment(void* counter)
{
    return ++*static_cast<int*>(counter);
}
} // namespace

TEST(JobSchedulerTest, RunsEachJobOnceWhileGroupsAreReused)
{
    constexpr int kJobCount = 300;
    JobScheduler scheduler(3, kGroupCount);
    std::vector<int> runs(kJobCount);
    std::vector<int> results(kJobCount);

    for (int round = 1; round <= 100; ++round)
    {
        std::array<int, kGroupCount> groups;
        for (int& group : groups)
            group = scheduler.BeginGroup(kJobCount);
        for (int i = 0; i < kJobCount; ++i)
            ASSERT_TRUE(scheduler.SubmitJob(groups[i % kGroupCount], Increment, &runs[i], &results[i]));
        for (const int group : groups)
            scheduler.WaitForGroup(group);

        ASSERT_THAT(runs, Each(round));
        ASSERT_THAT(results, Each(round));
    }
}

TEST(JobSchedulerTest, WorkersRunJobsBeforeAnyoneWaits)
{
    constexpr int kMaxJobCount = 10000;
    JobScheduler scheduler(2, kGroupCount);
    // Long enough for the workers to have gone to sleep: a submission has to wake them.
    Thread::Sleep(0.05);
    std::atomic<bool> hasRunOnWorker = false;
    const auto job = [](void* flag) {
        if (!Thread::IsMainThread())
            *static_cast<std::atomic<bool>*>(flag) = true;
        return 0;
    };

    // A single wake-up may be missed, so keep offering.
    const int group = scheduler.BeginGroup(kMaxJobCount);
    while (!hasRunOnWorker && scheduler.SubmitJob(group, job, &hasRunOnWorker))
        Thread::Sleep(0.001);

    EXPECT_TRUE(hasRunOnWorker);
    scheduler.WaitForGroup(group);
}

// A worker looks at the group it last worked for first, then at every other one: after a job of the last group, a
// job of the first is found too.
TEST(JobSchedulerTest, WorkersFindJobsInEveryGroupWhicheverWasLastActive)
{
    constexpr int kMaxJobCount = 10000;
    JobScheduler scheduler(1, kGroupCount);
    std::array<int, kGroupCount> groups{};
    for (int& group : groups)
        group = scheduler.BeginGroup(kMaxJobCount);
    const auto job = [](void* flag) {
        if (!Thread::IsMainThread())
            *static_cast<std::atomic<bool>*>(flag) = true;
        return 0;
    };

    for (const int group : {groups.back(), groups.front()})
    {
        std::atomic<bool> hasRunOnWorker = false;
        while (!hasRunOnWorker && scheduler.SubmitJob(group, job, &hasRunOnWorker))
            Thread::Sleep(0.001);
        EXPECT_TRUE(hasRunOnWorker) << "group " << group;
        scheduler.WaitForGroup(group);
    }
    for (int i = 1; i + 1 < kGroupCount; ++i)
        scheduler.WaitForGroup(groups[i]);
}

// The waiting thread does not depend on the workers: with the only worker busy elsewhere, it runs the group's jobs.
TEST(JobSchedulerTest, TheWaiterRunsWhatNoWorkerTook)
{
    struct Blocker
    {
        std::atomic<bool> isStarted = false;
        std::atomic<bool> mayFinish = false;
    } blocker;
    const auto block = [](void* data) {
        auto& self = *static_cast<Blocker*>(data);
        self.isStarted = true;
        YieldUntil([&] { return self.mayFinish.load(); }, kPatience);
        return 0;
    };
    const auto recordThread = [](void* ranOnMain) {
        *static_cast<std::atomic<bool>*>(ranOnMain) = Thread::IsMainThread();
        return 0;
    };

    JobScheduler scheduler(1, kGroupCount);
    const int busy = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(busy, block, &blocker));
    ASSERT_TRUE(YieldUntil([&] { return blocker.isStarted.load(); }, kPatience));

    std::atomic<bool> ranOnMain = false;
    const int group = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(group, recordThread, &ranOnMain));
    scheduler.WaitForGroup(group);
    EXPECT_TRUE(ranOnMain);

    blocker.mayFinish = true;
    scheduler.WaitForGroup(busy);
}

TEST(JobSchedulerTest, WithoutWorkersJobsRunAtSubmission)
{
    JobScheduler scheduler(0, kGroupCount);
    int counter = 6;
    int result = 0;

    const int group = scheduler.BeginGroup(1);
    EXPECT_TRUE(scheduler.SubmitJob(group, Increment, &counter, &result));
    EXPECT_EQ(result, 7);
    scheduler.WaitForGroup(group);
}

TEST(JobSchedulerTest, RefusesJobsBeyondTheGroupsMaximumAndForGroupsThatAreNotOpen)
{
    JobScheduler scheduler(1, kGroupCount);
    LogCapture log;
    int counter = 0;

    const int group = scheduler.BeginGroup(1);
    EXPECT_TRUE(scheduler.SubmitJob(group, Increment, &counter));
    EXPECT_FALSE(scheduler.SubmitJob(group, Increment, &counter));
    scheduler.WaitForGroup(group);

    for (const int invalid : {-1, kGroupCount, group})
    {
        log.Clear();
        EXPECT_FALSE(scheduler.SubmitJob(invalid, Increment, &counter));
        scheduler.WaitForGroup(invalid);
        EXPECT_THAT(log.Errors(), ElementsAre("Invalid job group ID", "Invalid job group ID"));
    }
    EXPECT_EQ(counter, 1);
}

TEST(JobSchedulerTest, TheProcessWideSchedulerHasFourGroups)
{
    const LogCapture log;
    CreateJobScheduler();
    JobScheduler& scheduler = *GetJobScheduler();
    EXPECT_EQ(scheduler.GetWorkerCount(), std::min(GetProcessorCount() - 1, 128));

    for (int group = 0; group < kGroupCount; ++group)
        EXPECT_EQ(scheduler.BeginGroup(1), group);
    EXPECT_EQ(scheduler.BeginGroup(1), JobScheduler::kNoGroup);
    scheduler.WaitForGroup(2);
    EXPECT_EQ(scheduler.BeginGroup(1), 2);

    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("JobScheduler: too many job groups"));
}
