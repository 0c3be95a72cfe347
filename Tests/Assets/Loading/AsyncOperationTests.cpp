// An operation's references, its defaults, and the one completion callback that resumes a waiting coroutine.
#include "Assets/Loading/AsyncOperation.h"

#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Tests/Support/AssetTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CountedOperation final : public AsyncOperation
{
public:
    explicit CountedOperation(bool& destroyed) : m_Destroyed(destroyed) {}

    bool IsDone() const override { return true; }
    float GetProgress() override { return 1.0f; }

private:
    ~CountedOperation() override { m_Destroyed = true; }

    bool& m_Destroyed;
};

// The trace gets a '+' when the waiter is resumed (a '?' were it resumed without its object) and a '-' for each
// clean-up.
void Resume(Object* waiter, void* trace)
{
    *static_cast<std::string*>(trace) += waiter != nullptr ? '+' : '?';
}

void CleanUp(void* trace)
{
    *static_cast<std::string*>(trace) += '-';
}

using AsyncOperationCallbackTest = AssetTest;
} // namespace

TEST(AsyncOperation, LivesUntilItsLastReferenceGoesAndKeepsTheBaseDefaults)
{
    bool destroyed = false;
    auto* operation = new CountedOperation(destroyed);
    operation->SetPriority(5);
    operation->SetAllowActivation(false);
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowActivation());

    operation->Retain();
    operation->Release();
    EXPECT_FALSE(destroyed) << "the creator's reference is left";
    operation->Release();
    EXPECT_TRUE(destroyed);
}

TEST_F(AsyncOperationCallbackTest, AWaiterIsResumedOnceWhileItExistsAndItsCleanUpAlwaysRuns)
{
    bool destroyed = false;
    const OperationRef<CountedOperation> operation(new CountedOperation(destroyed));
    GameObject& waiter = CreateGameObjectWithTransform("Waiter");
    std::string trace;

    operation->SetCoroutineCallback(Resume, &waiter, &trace, CleanUp);
    EXPECT_TRUE(operation->HasCoroutineCallback());
    operation->InvokeCoroutineCallback();
    operation->InvokeCoroutineCallback();
    EXPECT_EQ(trace, "+-") << "once";
    EXPECT_FALSE(operation->HasCoroutineCallback());

    // Dropped at shutdown: only the clean-up runs, though the waiter is still there.
    operation->SetCoroutineCallback(Resume, &waiter, &trace, CleanUp);
    operation->CleanupCoroutineCallback();
    operation->CleanupCoroutineCallback();
    EXPECT_EQ(trace, "+--");
    EXPECT_FALSE(operation->HasCoroutineCallback());

    // Cleared with nothing: nothing runs.
    operation->SetCoroutineCallback(Resume, &waiter, &trace, CleanUp);
    operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    operation->InvokeCoroutineCallback();
    EXPECT_EQ(trace, "+--");

    // A waiter destroyed before the end is not resumed; its clean-up still runs once.
    operation->SetCoroutineCallback(Resume, &waiter, &trace, CleanUp);
    DestroyObjectImmediate(&waiter);
    operation->InvokeCoroutineCallback();
    EXPECT_EQ(trace, "+---");
}
