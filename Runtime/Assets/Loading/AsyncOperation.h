// Work that a script can start and then poll or wait for. It is shared by whoever does the work, the script's wrapper
// and a waiting coroutine, and dies with the last reference; its creator holds the first. References may change on any
// thread. The completion callback is for the main thread only.
#pragma once

#include "Objects/InstanceID.h"

#include <atomic>
#include <memory>

class Object;

class AsyncOperation
{
public:
    using Callback = void (*)(Object* object, void* userData);
    using CleanUp = void (*)(void* userData);

    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    void Retain() { ++m_ReferenceCount; }
    void Release();

    virtual bool IsDone() const = 0;
    // From 0 to 1.
    virtual float GetProgress() = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowActivation() const { return true; }
    virtual void SetAllowActivation(bool) {}

    // There is at most one callback. A null one clears it without running the clean-up.
    void SetCoroutineCallback(Callback callback, const Object* object, void* userData, CleanUp cleanUp);
    bool HasCoroutineCallback() const { return m_Completion.callback != nullptr; }

    // Both run the clean-up and clear the callback. The first calls it before, if its object still exists.
    void InvokeCoroutineCallback();
    void CleanupCoroutineCallback();

protected:
    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;

private:
    struct Completion
    {
        Callback callback = nullptr;
        CleanUp cleanUp = nullptr;
        void* userData = nullptr;
        InstanceID object = kNoInstanceID;
    };

    std::atomic<int> m_ReferenceCount = 1;
    Completion m_Completion;
};

struct AsyncOperationReleaser
{
    void operator()(AsyncOperation* operation) const { operation->Release(); }
};

// Owns one reference.
template <class Operation = AsyncOperation>
using OperationRef = std::unique_ptr<Operation, AsyncOperationReleaser>;
