#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectClass.h"
#include "Scripting/AudioFilterRead.h"
#include "Scripting/LivenessState.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/StoppedWorld.h"
#include "Scripting/ThreadAttachment.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ProcessorWitness.h"

#include <gmock/gmock.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/threads.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
using testing::Contains;

// Runs `work` on a thread of its own and waits for it.
template <class Work>
auto OnOtherThread(Work work)
{
    return std::async(std::launch::async, work).get();
}

bool IsKnownToTheRuntime()
{
    return mono_domain_get() != nullptr;
}

TEST(ThreadAttachmentTests, NestedAttachmentsShareOneUntilTheLastDetach)
{
    const std::vector<bool> known = OnOtherThread([] {
        std::vector<bool> states;
        for (int depth = 0; depth < 3; ++depth)
            states.push_back(AttachCurrentThreadToScripting(mono_get_root_domain()) != nullptr);
        for (int depth = 0; depth < 3; ++depth)
        {
            states.push_back(IsKnownToTheRuntime());
            states.push_back(DetachCurrentThreadFromScripting());
        }
        states.push_back(IsKnownToTheRuntime());
        return states;
    });

    EXPECT_EQ(known, std::vector<bool>({true, true, true, true, true, true, true, true, true, false}));

    // The main thread is known from start-up: a scoped attachment there leaves it known.
    {
        const ScopedThreadAttach onMain(mono_get_root_domain());
    }
    EXPECT_TRUE(IsKnownToTheRuntime());
}

TEST(ThreadAttachmentTests, AFifthThreadWaitsForAFreePlace)
{
    std::barrier attached(kMaxAttachedThreads + 1);
    std::barrier released(kMaxAttachedThreads + 1);
    std::vector<std::thread> holders;
    for (int index = 0; index < kMaxAttachedThreads; ++index)
    {
        holders.emplace_back([&] {
            AttachCurrentThreadToScripting(mono_get_root_domain());
            attached.arrive_and_wait();
            released.arrive_and_wait();
            DetachCurrentThreadFromScripting();
        });
    }
    attached.arrive_and_wait();

    const bool fifthWhileFull = OnOtherThread([] {
        LogCapture log;
        const bool isAttached = AttachCurrentThreadToScripting(mono_get_root_domain()) != nullptr;
        EXPECT_FALSE(CheckThreadIsAttached());
        EXPECT_THAT(log.Errors(), Contains("Thread is not attached to scripting runtime"));
        return isAttached;
    });
    released.arrive_and_wait();
    for (std::thread& holder : holders)
        holder.join();
    const bool fifthAfterwards = OnOtherThread([] {
        const bool isAttached = AttachCurrentThreadToScripting(mono_get_root_domain()) != nullptr;
        return isAttached && DetachCurrentThreadFromScripting();
    });

    EXPECT_FALSE(fifthWhileFull);
    EXPECT_TRUE(fifthAfterwards);
}

TEST(ThreadAttachmentTests, AKeptAttachmentLastsAcrossCallsAndEndsWithItsThread)
{
    const std::vector<bool> states = OnOtherThread([] {
        std::vector<bool> seen;
        for (int call = 0; call < 3; ++call)
        {
            seen.push_back(KeepCurrentThreadAttachedToScripting(mono_get_root_domain()));
            seen.push_back(IsKnownToTheRuntime());
        }
        // A scoped attachment inside it leaves it in place.
        {
            const ScopedThreadAttach nested(mono_get_root_domain());
        }
        seen.push_back(IsKnownToTheRuntime());
        return seen;
    });
    EXPECT_EQ(states, std::vector<bool>(7, true));

    // Every place it held is free again once its thread has ended.
    std::barrier attached(kMaxAttachedThreads + 1);
    std::barrier released(kMaxAttachedThreads + 1);
    std::vector<std::thread> holders;
    std::atomic<int> kept = 0;
    for (int index = 0; index < kMaxAttachedThreads; ++index)
    {
        holders.emplace_back([&] {
            kept += KeepCurrentThreadAttachedToScripting(mono_get_root_domain()) ? 1 : 0;
            attached.arrive_and_wait();
            released.arrive_and_wait();
        });
    }
    attached.arrive_and_wait();
    released.arrive_and_wait();
    for (std::thread& holder : holders)
        holder.join();
    EXPECT_EQ(kept, kMaxAttachedThreads);
    EXPECT_TRUE(OnOtherThread([] {
        const bool isAttached = AttachCurrentThreadToScripting(mono_get_root_domain()) != nullptr;
        return isAttached && DetachCurrentThreadFromScripting();
    }));
}

TEST(ThreadAttachmentTests, ASoundFilterOnAnotherThreadStaysAttachedBetweenItsBlocks)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngineTests", "HalvingFilter"));
    ASSERT_NE(script, nullptr);
    auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    behaviour->SetScript(script);
    {
        AudioFilterReadCall call(*behaviour, 2, 512);
        const std::vector<bool> states = OnOtherThread([&] {
            std::vector<bool> seen;
            // A block of no power of two frames, twice: halved twice, and the thread known to the runtime between.
            std::vector<float> block(735 * 2, 0.5f);
            seen.push_back(call.Call(block, 2));
            seen.push_back(IsKnownToTheRuntime());
            seen.push_back(call.Call(block, 2));
            seen.push_back(block.front() == 0.125f && block.back() == 0.125f);
            return seen;
        });
        EXPECT_EQ(states, std::vector<bool>(4, true));
    }
    DestroySingleObject(behaviour);
    DestroySingleObject(script);
}

TEST(ThreadAttachmentTests, ASoundFilterWaitsWhileAHeapWalkLives)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngineTests", "HalvingFilter"));
    ASSERT_NE(script, nullptr);
    auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    behaviour->SetScript(script);
    {
        AudioFilterReadCall call(*behaviour, 2, 512);
        std::atomic<int> blocks = 0;
        std::atomic<bool> stop = false;
        std::thread sound([&] {
            std::vector<float> block(256 * 2, 0.5f);
            while (!stop)
            {
                call.Call(block, 2);
                ++blocks;
            }
        });
        const auto waitForBlocks = [&](int count) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (blocks < count && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        };
        waitForBlocks(1);

        int whileWalking = 0;
        bool witnessed = false;
        LivenessState state(
            nullptr, 0, [](MonoObject**, int, void*) {}, nullptr);
        // The walk lasts until a thread beside the sound thread has had 20 ms of the processor, in which the sound
        // thread, were it let run, would mix hundreds of blocks.
        const ProcessorWitness witness;
        auto walk = [&] {
            // A block that ended just before the walk began may still be counted.
            const int atStart = blocks;
            state.FromStatics();
            witnessed = witness.WaitUntilItHasHad(std::chrono::milliseconds(20));
            whileWalking = blocks - atStart;
        };
        const bool stopped = RunWithWorldStopped(walk);
        const int afterWalk = blocks;
        waitForBlocks(afterWalk + 3);
        const int resumed = blocks - afterWalk;
        stop = true;
        sound.join();

        EXPECT_TRUE(stopped);
        EXPECT_TRUE(witnessed);
        EXPECT_LE(whileWalking, 1);
        EXPECT_GE(resumed, 3);
    }
    DestroySingleObject(behaviour);
    DestroySingleObject(script);
}

TEST(ThreadAttachmentTests, AKeptThreadThatLogsToAThreadedCallbackWaitsWhileScriptingThreadsAreStopped)
{
    MonoClass* listener = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "ThreadedLogListener");
    ASSERT_NE(listener, nullptr);
    const auto heard = [listener] {
        ScriptingInvocation invocation(listener, "Heard");
        MonoObject* count = invocation.Invoke();
        return count != nullptr ? *static_cast<int*>(mono_object_unbox(count)) : -1;
    };
    ScriptingInvocation listen(listener, "Listen");
    listen.arguments.AddString("from the sound");
    listen.Invoke();

    // A thread that stays known to the runtime, as the sound's does, logs once the walk has begun.
    std::binary_semaphore attached(0);
    std::binary_semaphore walking(0);
    std::atomic<bool> logged = false;
    std::thread sound([&] {
        KeepCurrentThreadAttachedToScripting(mono_get_root_domain());
        attached.release();
        walking.acquire();
        LogInfo("from the sound");
        logged = true;
    });
    attached.acquire();
    int keptOut = 0;
    bool loggedWhileWalking = false;
    {
        const ScopedStopScriptingThreads stopped;
        walking.release();
        // Either it is held back at the gate, or it went through and has logged.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (CountThreadsKeptOutOfScripting() == 0 && !logged && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        keptOut = CountThreadsKeptOutOfScripting();
        loggedWhileWalking = logged;
    }
    sound.join();

    EXPECT_EQ(keptOut, 1);
    EXPECT_FALSE(loggedWhileWalking);
    EXPECT_EQ(heard(), 1);
    ScriptingInvocation(listener, "Stop").Invoke();
}

TEST(ThreadAttachmentTests, DetachingAThreadThatNeverAttachedChangesNothing)
{
    EXPECT_FALSE(OnOtherThread([] { return DetachCurrentThreadFromScripting(); }));
}

TEST(ThreadAttachmentTests, TwoThreadsGetTheSameWrapperOfAnObject)
{
    for (int round = 0; round < 20; ++round)
    {
        GameObject& lane = CreateGameObjectWithTransform("Lane");
        std::barrier start(2);
        auto other = std::async(std::launch::async, [&] {
            const ScopedThreadAttach attach(mono_get_root_domain());
            start.arrive_and_wait();
            return ObjectToScriptingWrapper(&lane);
        });
        start.arrive_and_wait();
        MonoObject* mine = ObjectToScriptingWrapper(&lane);

        EXPECT_EQ(other.get(), mine);
        DestroyObjectImmediate(&lane);
    }
}

// Runs `collect` on a thread known to the runtime, and ends the process when it has not returned within a minute.
// The world stops for a collection, the calling thread with it: a thread that the runtime does not know keeps the time.
template <class Collect>
void CollectWithinAMinute(Collect collect, const char* failure)
{
    std::promise<void> collected;
    std::thread watch([ended = collected.get_future(), failure] {
        if (ended.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        {
            std::fprintf(stderr, "%s\n", failure);
            std::_Exit(1);
        }
    });
    OnOtherThread([&] {
        const ScopedThreadAttach attach(mono_get_root_domain());
        collect();
    });
    collected.set_value();
    watch.join();
}

namespace
{
// Whether the kernel has the thread `tid` of this process asleep, as a thread that waits for a lock is.
bool IsAsleep(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The state follows the name, which is in brackets and may hold anything.
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] == 'S';
}
} // namespace

TEST(ThreadAttachmentTests, CollectionsStopAThreadThatWaitsForALockAndAThreadThatRuns)
{
    // The finalizer thread waits so for the collector's own lock while a collection runs.
    std::mutex lock;
    std::unique_lock held(lock);
    std::atomic<int> attached = 0;
    std::atomic<pid_t> waiterId = 0;
    std::thread waiter([&] {
        const ScopedThreadAttach attach(mono_get_root_domain());
        waiterId = gettid();
        ++attached;
        const std::lock_guard taken(lock);
    });
    // A thread that works in native code while the collections come, taking a free lock over and over.
    std::atomic<bool> stop = false;
    std::atomic<long> rounds = 0;
    std::thread runner([&] {
        const ScopedThreadAttach attach(mono_get_root_domain());
        ++attached;
        std::mutex own;
        while (!stop)
        {
            const std::lock_guard taken(own);
            rounds.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // The collections come once the one waits in the lock and the other has gone round its loop.
    while (attached < 2 || !IsAsleep(waiterId) || rounds.load(std::memory_order_relaxed) < 1000)
        std::this_thread::yield();

    CollectWithinAMinute([] { mono_gc_collect(mono_gc_max_generation()); },
                         "The collection did not stop the thread that waits for the lock");
    // The running thread was stopped while it ran; it must answer the next collections as well.
    CollectWithinAMinute(
        [] {
            for (int round = 0; round < 20; ++round)
                mono_gc_collect(0);
        },
        "A collection did not stop the thread that had been stopped while it ran");
    held.unlock();
    waiter.join();
    stop = true;
    runner.join();
}
} // namespace
