// The finalizer of a managed operation runs on the runtime's own thread, which may not release the native operation:
// the release waits for the main thread, and the finalizer never raises.
#include "Core/Threads/Thread.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingAsyncOperation.h"

#include <gtest/gtest.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <atomic>
#include <thread>

namespace
{
class ProbeOperation final : public AsyncOperation
{
public:
    explicit ProbeOperation(std::atomic<bool>& destroyedOnMainThread, std::atomic<bool>& destroyed)
        : m_DestroyedOnMainThread(destroyedOnMainThread), m_Destroyed(destroyed)
    {
    }

    bool IsDone() const override { return true; }
    float GetProgress() override { return 1.0f; }

private:
    ~ProbeOperation() override
    {
        m_DestroyedOnMainThread = Thread::IsMainThread();
        m_Destroyed = true;
    }

    std::atomic<bool>& m_DestroyedOnMainThread;
    std::atomic<bool>& m_Destroyed;
};

// Calls the operation's managed method on a thread of the runtime's, as the collector calls the finalizer.
void CallFromAnotherThread(MonoObject* managed, const char* method)
{
    MonoMethod* called = mono_class_get_method_from_name(
        GetMonoManager()->GetCommonClasses().GetClass(CommonSlot::AsyncOperation), method, 0);
    ASSERT_NE(called, nullptr) << method;
    MonoObject* exception = nullptr;
    std::thread finalizer([managed, called, &exception] {
        MonoThread* attached = mono_thread_attach(mono_get_root_domain());
        mono_runtime_invoke(called, managed, nullptr, &exception);
        mono_thread_detach(attached);
    });
    finalizer.join();
    EXPECT_EQ(exception, nullptr) << method;
}
} // namespace

TEST(AsyncOperationRelease, AFinalizedOperationIsReleasedOnTheMainThreadOnce)
{
    std::atomic<bool> destroyedOnMainThread = false;
    std::atomic<bool> destroyed = false;
    MonoClass* klass = GetMonoManager()->GetCommonClasses().GetClass(CommonSlot::AsyncOperation);
    MonoObject* managed =
        CreateManagedOperation(klass, OperationRef<>(new ProbeOperation(destroyedOnMainThread, destroyed)));
    const std::uint32_t handle = mono_gchandle_new(managed, true);

    CallFromAnotherThread(managed, "Finalize");
    EXPECT_EQ(GetNativeOperation(managed), nullptr);
    EXPECT_FALSE(destroyed);
    CallFromAnotherThread(managed, "InternalDestroy");
    RunFinalizerReleases();

    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(destroyedOnMainThread);
    mono_gchandle_free(handle);
}
