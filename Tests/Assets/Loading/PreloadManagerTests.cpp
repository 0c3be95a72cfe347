#include "Assets/Loading/PreloadManager.h"

#include "Assets/Loading/PreloadLevelOperation.h"
#include "Tests/Assets/Files/HandMadeFile.h"

#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Tests/Support/AssetTest.h"

#include <gmock/gmock.h>

#include <functional>

using namespace testing;

namespace
{
// Notes its name when it is integrated, and a mark for each of its callbacks.
class NamedOperation final : public PreloadManagerOperation
{
public:
    NamedOperation(std::string& trace, char name) : m_Trace(trace), m_Name(name) {}

    void LoadOnLoadingThread() override { m_Progress = 0.5f; }
    bool NeedsMainThreadIntegration() const override { return true; }
    bool GetAllowActivation() const override { return false; }
    bool MustFinishThisFrame() const override { return m_Name == '!'; }

    void IntegrateOnMainThread() override
    {
        m_Trace += m_Name;
        if (m_DuringIntegration)
            m_DuringIntegration();
        MarkDone();
    }

    // What the integration calls, as the objects of a level do as they wake or go.
    void CallDuringIntegration(std::function<void()> call) { m_DuringIntegration = std::move(call); }

    void AwaitWith(const Object& waiter)
    {
        SetCoroutineCallback([](Object*, void* trace) { *static_cast<std::string*>(trace) += '+'; }, &waiter, &m_Trace,
                             [](void* trace) { *static_cast<std::string*>(trace) += '-'; });
    }

private:
    std::string& m_Trace;
    char m_Name;
    std::function<void()> m_DuringIntegration;
};

// Holds the loading thread until the main thread has stepped a few times, or gives up after a while.
class SteppedOperation final : public PreloadManagerOperation
{
public:
    void LoadOnLoadingThread() override
    {
        const int start = s_Steps;
        m_Progress = 0.5f;
        for (int wait = 0; wait < 10000 && s_Steps < start + 3; ++wait)
            Thread::Sleep(0.001);
        m_GaveUp = s_Steps < start + 3;
        MarkDone();
    }
    bool NeedsMainThreadIntegration() const override { return false; }
    bool MustFinishThisFrame() const override { return false; }
    void IntegrateOnMainThread() override {}

    bool GaveUp() const { return m_GaveUp; }

    static void CountStep() { ++s_Steps; }

private:
    static inline std::atomic<int> s_Steps = 0;
    std::atomic<bool> m_GaveUp = false;
};

class PreloadManagerThreadTest : public AssetTest
{
protected:
    OperationRef<NamedOperation> Queue(char name, int priority = 0)
    {
        OperationRef<NamedOperation> operation(new NamedOperation(m_Trace, name));
        operation->SetPriority(priority);
        GetPreloadManager().Enqueue(*operation);
        return operation;
    }

    std::string m_Trace;
};
} // namespace

TEST_F(PreloadManagerThreadTest, AnOperationThatMustFinishBringsAllOthersAlongByPriority)
{
    Queue('a');
    Queue('!');
    Queue('c', 2);
    GetPreloadManager().SetLoadingPriority(ThreadPriority::High);
    GetPreloadManager().UpdatePreloading();

    EXPECT_EQ(m_Trace, "ca!");
    EXPECT_FALSE(GetPreloadManager().IsBusy());
    EXPECT_EQ(GetPreloadManager().GetLoadingPriority(), ThreadPriority::BelowNormal);
}

// With nothing in it to read, a level still waits at the progress of a level read until it may activate.
TEST_F(PreloadManagerThreadTest, AnEmptyLevelWaitsForActivationAtTheProgressOfALevelRead)
{
    m_Folder.Write("empty", HandMadeFile{}.Assemble());
    m_Folder.Write("emptyShared", HandMadeFile{}.Assemble());
    static int s_Activations = 0;
    s_Activations = 0;
    const auto operation =
        CreateLevelLoadOperation({"empty", "emptyShared", 3}, LevelLoadMode::Add, false,
                                 [](const LevelLocation&, LevelLoadMode, LoadedObjectLists&) { ++s_Activations; });
    operation->SetAllowActivation(false);
    for (int step = 0; step < 2000 && operation->GetProgress() == 0.0f; ++step)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.005);
    }
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(s_Activations, 0);

    operation->SetAllowActivation(true);
    for (int step = 0; step < 2000 && !operation->IsDone(); ++step)
        GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(s_Activations, 1);
}

// The main thread keeps stepping while it waits to keep the loading thread out, since the operation under way may need
// it to finish.
TEST_F(PreloadManagerThreadTest, LockingOutTheLoadingThreadStepsUntilItsOperationIsDone)
{
    SetPreloadIntegrationHook(SteppedOperation::CountStep);
    const OperationRef<SteppedOperation> operation(new SteppedOperation);
    GetPreloadManager().Enqueue(*operation);
    for (int step = 0; step < 10000 && operation->GetProgress() == 0.0f; ++step)
    {
        GetPreloadManager().StepMainThread();
        Thread::Sleep(0.001);
    }
    ASSERT_EQ(operation->GetProgress(), 0.5f) << "under way";

    GetPreloadManager().LockLoading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->GaveUp());
    GetPreloadManager().UnlockLoading();
    GetPreloadManager().WaitForAllOperations();
    SetPreloadIntegrationHook(nullptr);
}

// The loading thread has already taken the operation that must finish, and waits for it to be activated: the frame
// still waits for it, and activates it although it does not allow that itself.
TEST_F(PreloadManagerThreadTest, AnOperationThatMustFinishIsWaitedForOnceItIsUnderWay)
{
    const auto operation = Queue('!');
    while (operation->GetProgress() == 0.0f)
        GetPreloadManager().StepMainThread();
    EXPECT_EQ(m_Trace, "") << "not allowed to activate";

    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(m_Trace, "!");
    EXPECT_TRUE(operation->IsDone());
}

// A request cancelled as its level goes waits for the operations from inside the level's integration: the wait
// cannot end there, since the operations left wait for that integration, so it returns and the frame finishes them.
TEST_F(PreloadManagerThreadTest, AWaitFromInsideAnIntegrationReturnsAndTheFrameFinishesTheRest)
{
    Queue('!')->CallDuringIntegration([this] {
        GetPreloadManager().WaitForAllOperations();
        m_Trace += 'w';
    });
    Queue('b');
    GetPreloadManager().UpdatePreloading();

    EXPECT_EQ(m_Trace, "!wb");
    EXPECT_FALSE(GetPreloadManager().IsBusy());
}

// The queued one ends unrun, so that whatever still waits for it as the game ends (a cancelled download that waits
// for its cache to open) goes on.
TEST_F(PreloadManagerThreadTest, ShutdownFinishesTheCurrentOperationAndEndsTheQueuedOneUnrun)
{
    const GameObject& waiter = CreateGameObjectWithTransform();
    const auto current = Queue('a');
    current->AwaitWith(waiter);
    const auto queued = Queue('b');
    queued->AwaitWith(waiter);
    while (current->GetProgress() == 0.0f)
        GetPreloadManager().UpdatePreloading();

    ShutdownPreloadManager();
    EXPECT_EQ(m_Trace, "a+--");
    EXPECT_TRUE(current->IsDone());
    EXPECT_FALSE(current->WasDropped());
    EXPECT_TRUE(queued->IsDone());
    EXPECT_TRUE(queued->WasDropped());
    EXPECT_EQ(queued->GetProgress(), 0.0f);
}

TEST_F(PreloadManagerThreadTest, AWaiterThatIsGoneIsNotCalledButCleanedUpOnce)
{
    GameObject& waiter = CreateGameObjectWithTransform();
    Queue('!')->AwaitWith(waiter);
    DestroyObjectImmediate(&waiter);
    GetPreloadManager().UpdatePreloading();
    ShutdownPreloadManager();
    EXPECT_EQ(m_Trace, "!-");
}
