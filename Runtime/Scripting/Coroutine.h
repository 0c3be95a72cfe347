// A running coroutine: a managed enumerator that a script behaviour steps across frames. Each step calls MoveNext;
// what the enumerator then yields decides when the next step comes: the next frame, a time, a fixed step, the end of
// the frame, the end of another coroutine or of an asynchronous operation. Every wait holds a reference, and the
// record ends with the last one. A record that a managed Coroutine refers to lives on, finished, until that object
// is finalized, whose release is handed to the main thread, or until the runtime stops. Main thread only, but for
// ReleaseFromFinalizer.
#pragma once

#include "Core/Containers/List.h"
#include "Scripting/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class AsyncOperation;
class MonoBehaviour;
struct ScriptingMethod;

class Coroutine
{
public:
    // Starts the enumerator, whose first step runs at once. Null when it ended there or could not start; the record
    // lives on in the behaviour's list otherwise. `startMethod` is null for one started from an enumerator.
    static Coroutine* Create(MonoBehaviour& behaviour, MonoObject* enumerator, ScriptingMethod* startMethod);

    // A managed Coroutine that refers to the record; null for null.
    static MonoObject* CreateManagedCoroutine(Coroutine* coroutine);
    // The record of a managed Coroutine, or null.
    static Coroutine* FromManagedCoroutine(MonoObject* managed);

    // The continuation of every wait: steps the coroutine when `object` is its behaviour.
    static void ContinueCoroutine(Object* object, void* coroutine);
    // The clean-up of every wait: gives up one reference.
    static void CleanupCoroutine(void* coroutine);

    // From the managed Coroutine's finalizer, on any thread: the record is released on the main thread, at the next
    // RunFinalizerReleases (Scripting/FinalizerRelease.h).
    static void ReleaseFromFinalizer(Coroutine* coroutine);
    // The records that a managed Coroutine still refers to: those whose finalization the main thread has not yet
    // released. Main thread.
    static std::size_t CountWithManagedObject();
    // Once the script runtime has stopped, whose objects may never have been finalized: releases every record as if
    // its managed Coroutine had been. Main thread.
    static void ReleaseUnfinalizedCoroutines();

    // Whether it was started by a method of that name.
    static bool CompareMethodName(void* coroutine, void* name);

    // Detaches it from its behaviour, whose coroutines are all stopping, and gives up the references of its waits
    // for another coroutine or an operation.
    void Detach();

    bool IsFinished() const { return m_IsFinished; }

private:
    Coroutine() = default;
    ~Coroutine();

    void Run();
    MonoObject* Invoke(ScriptingMethod& method, MonoObject*& exception);
    void ProcessCurrent();
    void Schedule(float delay, std::uint32_t mode);
    void WaitForCoroutine(Coroutine& other);
    void WaitForOperation(AsyncOperation& operation);
    void CleanupFromFinalizer();
    bool HasManagedObject() const { return m_ManagedNode.IsInList(); }

    friend class MonoBehaviour;

    ListNode<Coroutine> m_ListNode{this};
    std::uint32_t m_EnumeratorHandle = 0;
    ScriptingMethod* m_StartMethod = nullptr;
    ScriptingMethod* m_MoveNext = nullptr;
    ScriptingMethod* m_Current = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    int m_ReferenceCount = 1;
    // In the list of the records that a managed Coroutine refers to, while one does.
    ListNode<Coroutine> m_ManagedNode{this};
    bool m_IsFinished = false;
    Coroutine* m_Waiter = nullptr;
    Coroutine* m_Awaited = nullptr;
    AsyncOperation* m_AwaitedOperation = nullptr;
};
