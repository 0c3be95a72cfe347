/*
 * Steps script enumerators and decides from each yielded value when the next step comes. Run calls
 * MoveNext; while it answers true, ProcessCurrent reads Current and arranges the next Run through
 * a delayed call, another coroutine, an asynchronous operation or a web request. A pending wait
 * holds a reference that CleanupCoroutine gives back, and the last one to go ends the coroutine.
 * The record itself stays until its managed object, if it has one, is finalized. A behaviour lists
 * its coroutines, and Detach cuts one loose from it.
 */
#include "Scripting/Coroutine.h"

#include "Assets/Loading/AsyncOperation.h"
#include "Core/Log/Log.h"
#include "Core/Threads/Thread.h"
#include "Objects/Managers/DelayedCall.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingMethod.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/WebRequestWait.h"

#include <cstring>

namespace
{
constexpr auto kNextFrameUpdate = DelayedCallMode::AfterUpdate | DelayedCallMode::WaitForNextFrame;

// The records that a managed Coroutine refers to. Main thread.
List<Coroutine> s_WithManagedObject;

// Null before the scripting manager exists or when the class is missing; IsOfClass then answers
// false, and a yielded value of that class ends up as a wait for the next frame.
MonoClass* Common(CommonSlot slot)
{
    MonoManager* manager = GetMonoManager();
    return manager != nullptr ? manager->GetCommonClasses().GetClass(slot) : nullptr;
}

bool IsOfClass(MonoClass* klass, CommonSlot slot)
{
    MonoClass* common = Common(slot);
    return common != nullptr && (klass == common || mono_class_is_subclass_of(klass, common, false));
}

// A missing field gives a zero value. The runtime writes as many bytes as the managed field has,
// so `Value` must match the field's type in size.
template <class Value>
Value ReadField(MonoObject* object, const char* name)
{
    Value value{};
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name))
        mono_field_get_value(object, field, &value);
    return value;
}

WebRequestWait s_WebRequestWait = nullptr;

int ContextID(const MonoBehaviour* behaviour)
{
    return behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}
} // namespace

Coroutine* Coroutine::Create(MonoBehaviour& behaviour, MonoObject* enumerator, ScriptingMethod* startMethod)
{
    MonoManager* manager = GetMonoManager();
    ScriptingMethod* moveNext = nullptr;
    ScriptingMethod* current = nullptr;
    if (manager != nullptr)
    {
        const CommonScriptingClasses& common = manager->GetCommonClasses();
        if (ScriptingMethod* method = common.GetMethod(CommonSlot::IEnumeratorMoveNext))
            moveNext = method->GetOverrideFor(enumerator);
        if (ScriptingMethod* method = common.GetMethod(CommonSlot::IEnumeratorCurrent))
            current = method->GetOverrideFor(enumerator);
    }
    if (moveNext == nullptr || current == nullptr)
    {
        if (startMethod != nullptr)
            LogInfo(std::string("Coroutine '") + startMethod->GetName() + "' couldn't be started!",
                    behaviour.GetInstanceID());
        else
            LogInfo("Coroutine couldn't be started!", behaviour.GetInstanceID());
        return nullptr;
    }

    auto* coroutine = new Coroutine();
    coroutine->m_EnumeratorHandle = ScriptingGCHandleNew(enumerator);
    coroutine->m_StartMethod = startMethod;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = &behaviour;
    behaviour.m_Coroutines.push_back(coroutine->m_ListNode);

    coroutine->Run();
    // The record starts with one reference, given back below. An enumerator that ended in the
    // first Run leaves the count at 1: CleanupCoroutine then deletes the record and the answer is
    // null. One that yielded null has a scheduled call, so the count is 2 and the record lives on.
    // The count is read first because the record may be gone afterwards.
    const int references = coroutine->m_ReferenceCount;
    CleanupCoroutine(coroutine);
    return references < 2 ? nullptr : coroutine;
}

Coroutine::~Coroutine()
{
    m_ListNode.RemoveFromList();
}

void Coroutine::Run()
{
    // The script may stop this coroutine or destroy its behaviour inside MoveNext; this reference
    // keeps the record until the call returns.
    ++m_ReferenceCount;
    MonoObject* exception = nullptr;
    MonoObject* result = Invoke(*m_MoveNext, exception);

    // Read before CleanupCoroutine, which may delete the record. A count of 1 means the other
    // references went away during the call, so no member may be touched after it.
    const int references = m_ReferenceCount;
    CleanupCoroutine(this);
    if (references == 1 || exception != nullptr)
        return;

    const bool continues = result != nullptr && *static_cast<const std::uint8_t*>(mono_object_unbox(result)) != 0;
    if (continues)
    {
        if (m_Behaviour != nullptr)
            ProcessCurrent();
        return;
    }
    // The enumerator has ended. The waiter is unlinked on both sides before it runs, or the later
    // clean-up of this record would release it a second time; the CleanupCoroutine after its Run
    // gives back the reference from WaitForCoroutine.
    if (Coroutine* waiter = m_Waiter)
    {
        m_Waiter = nullptr;
        waiter->m_Awaited = nullptr;
        if (waiter->m_Behaviour != nullptr)
            waiter->Run();
        CleanupCoroutine(waiter);
    }
}

// The behaviour is named by ID: the call may destroy it.
MonoObject* Coroutine::Invoke(ScriptingMethod& method, MonoObject*& exception)
{
    const int contextID = ContextID(m_Behaviour);
    MonoObject* result =
        mono_runtime_invoke(method.method, ScriptingGCHandleGetTarget(m_EnumeratorHandle), nullptr, &exception);
    if (exception != nullptr)
        LogException(exception, contextID);
    return result;
}

void Coroutine::ProcessCurrent()
{
    MonoObject* exception = nullptr;
    MonoObject* current = Invoke(*m_Current, exception);
    if (exception != nullptr)
        return;
    if (current == nullptr)
    {
        Schedule(0.0f, static_cast<std::uint32_t>(kNextFrameUpdate));
        return;
    }

    MonoClass* klass = mono_object_get_class(current);
    if (IsOfClass(klass, CommonSlot::WaitForSeconds))
    {
        Schedule(ReadField<float>(current, "seconds"), static_cast<std::uint32_t>(kNextFrameUpdate));
    }
    else if (IsOfClass(klass, CommonSlot::WaitForFixedUpdate))
    {
        Schedule(0.0f, static_cast<std::uint32_t>(DelayedCallMode::AfterFixedStep));
    }
    else if (IsOfClass(klass, CommonSlot::WaitForEndOfFrame))
    {
        Schedule(0.0f, static_cast<std::uint32_t>(DelayedCallMode::EndOfFrame));
    }
    else if (Coroutine* other = IsOfClass(klass, CommonSlot::Coroutine) ? FromManagedCoroutine(current) : nullptr)
    {
        // A managed coroutine without a native record does not get here; it falls through to the
        // wait for the next frame.
        WaitForCoroutine(*other);
    }
    else if (auto* operation = IsOfClass(klass, CommonSlot::AsyncOperation)
                                   ? ReadField<AsyncOperation*>(current, "nativeOperation")
                                   : nullptr)
    {
        WaitForOperation(*operation);
    }
    else if (IsOfClass(klass, CommonSlot::WWW))
    {
        // A disposed request, or none that can be waited for, ends the coroutine.
        void* request = GetNativePointerOfField(current, kWebRequestPointerField);
        if (request != nullptr && s_WebRequestWait != nullptr)
        {
            ++m_ReferenceCount;
            s_WebRequestWait(request, ContinueCoroutine, m_Behaviour, this, CleanupCoroutine);
        }
    }
    else
    {
        // Any other yielded value, such as a number or a string, waits for the next frame like
        // null.
        Schedule(0.0f, static_cast<std::uint32_t>(kNextFrameUpdate));
    }
}

void SetWebRequestWait(WebRequestWait wait)
{
    s_WebRequestWait = wait;
}

WebRequestWait GetWebRequestWait()
{
    return s_WebRequestWait;
}

void Coroutine::Schedule(float delay, std::uint32_t mode)
{
    ++m_ReferenceCount;
    CallDelayed(ContinueCoroutine, PPtr<Object>(m_Behaviour), delay, this, 0.0f, CleanupCoroutine,
                static_cast<DelayedCallMode>(mode));
}

void Coroutine::WaitForCoroutine(Coroutine& other)
{
    if (other.m_IsFinished)
    {
        // Goes on at once, in the same frame and inside the caller's Run.
        ContinueCoroutine(m_Behaviour, this);
        return;
    }
    if (other.m_Waiter != nullptr)
    {
        // No reference is taken for a wait, so this coroutine ends when its caller lets go.
        LogInfo("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for "
                "another coroutine!",
                ContextID(m_Behaviour));
        return;
    }
    ++m_ReferenceCount;
    other.m_Waiter = this;
    m_Awaited = &other;
}

void Coroutine::WaitForOperation(AsyncOperation& operation)
{
    if (operation.IsDone())
    {
        Schedule(0.0f, static_cast<std::uint32_t>(kNextFrameUpdate));
        return;
    }
    // An operation has room for a single coroutine callback. The second coroutine is not ended; it
    // goes on in the next frame without waiting for the operation.
    if (operation.HasCoroutineCallback())
    {
        LogError("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                 "operation can only be yielded once.",
                 ContextID(m_Behaviour));
        Schedule(0.0f, static_cast<std::uint32_t>(kNextFrameUpdate));
        return;
    }
    ++m_ReferenceCount;
    operation.SetCoroutineCallback(ContinueCoroutine, m_Behaviour, this, CleanupCoroutine);
    m_AwaitedOperation = &operation;
    operation.Retain();
}

void Coroutine::ContinueCoroutine(Object* object, void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    // Stopped while it waited for a web request, whose wait goes on until the request is done.
    if (object != nullptr && coroutine->m_Behaviour == nullptr)
        return;
    if (object == nullptr || object != coroutine->m_Behaviour)
    {
        LogError("Coroutine continue failure");
        return;
    }
    coroutine->Run();
}

void Coroutine::CleanupCoroutine(void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->m_ReferenceCount > 0)
        return;

    // The last reference is gone. A coroutine still waiting for this one is released without
    // running: if A waits for B and B's script throws, A ends too. After a normal end, Run has
    // already cleared m_Waiter.
    coroutine->m_IsFinished = true;
    if (Coroutine* waiter = coroutine->m_Waiter)
    {
        coroutine->m_Waiter = nullptr;
        waiter->m_Awaited = nullptr;
        CleanupCoroutine(waiter);
    }
    if (Coroutine* awaited = coroutine->m_Awaited)
    {
        awaited->m_Waiter = nullptr;
        coroutine->m_Awaited = nullptr;
    }
    coroutine->m_ListNode.RemoveFromList();
    if (AsyncOperation* operation = coroutine->m_AwaitedOperation)
    {
        coroutine->m_AwaitedOperation = nullptr;
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    ScriptingGCHandleFree(coroutine->m_EnumeratorHandle);
    coroutine->m_EnumeratorHandle = 0;
    // With a managed object the record stays, marked as finished, since scripts can still yield
    // it; CleanupFromFinalizer deletes it later.
    if (!coroutine->HasManagedObject())
        delete coroutine;
}

void Coroutine::Detach()
{
    m_ListNode.RemoveFromList();
    // With no behaviour left, ContinueCoroutine does not step the script and Run schedules
    // nothing, so a wait that is still pending just has its reference to give back.
    m_Behaviour = nullptr;
    if (Coroutine* awaited = m_Awaited)
    {
        awaited->m_Waiter = nullptr;
        m_Awaited = nullptr;
        // Gives back the reference from WaitForCoroutine. It comes last, since it may delete this
        // record.
        CleanupCoroutine(this);
    }
    else if (m_AwaitedOperation != nullptr)
    {
        CleanupCoroutine(this);
    }
}

MonoObject* Coroutine::CreateManagedCoroutine(Coroutine* coroutine)
{
    MonoClass* klass = Common(CommonSlot::Coroutine);
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, "nativeCoroutine") : nullptr;
    // Create answers null for a coroutine that ended in its first step, and the managed side then
    // gets null too.
    if (coroutine == nullptr || field == nullptr)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    mono_field_set_value(managed, field, &coroutine);
    s_WithManagedObject.push_back(coroutine->m_ManagedNode);
    return managed;
}

Coroutine* Coroutine::FromManagedCoroutine(MonoObject* managed)
{
    return managed != nullptr ? ReadField<Coroutine*>(managed, "nativeCoroutine") : nullptr;
}

bool Coroutine::CompareMethodName(void* userData, void* name)
{
    const auto* coroutine = static_cast<const Coroutine*>(userData);
    // A coroutine made without a start method matches no name.
    return coroutine->m_StartMethod != nullptr &&
           std::strcmp(coroutine->m_StartMethod->GetName(), static_cast<const char*>(name)) == 0;
}

void Coroutine::ReleaseFromFinalizer(Coroutine* coroutine)
{
    // Finalizers run on a thread of the runtime, while the lists and counts here belong to the
    // main thread, so the work is handed over instead of done here.
    ReleaseAfterFinalizer(
        +[](void* record) { static_cast<Coroutine*>(record)->CleanupFromFinalizer(); }, coroutine);
}

std::size_t Coroutine::CountWithManagedObject()
{
    return s_WithManagedObject.size();
}

void Coroutine::CleanupFromFinalizer()
{
    if (!HasManagedObject())
        return;
    // Something still waits: leaving the list makes the last CleanupCoroutine delete the record.
    if (m_ReferenceCount > 0)
    {
        m_ManagedNode.RemoveFromList();
        return;
    }
    if (m_ListNode.IsInList())
        LogError("coroutine->IsInList()");
    delete this;
}

void Coroutine::ReleaseUnfinalizedCoroutines()
{
    // Those handed over first, which would otherwise be released twice.
    RunFinalizerReleases();
    // Each leaves the list: a finished record is deleted, one that still waits goes with its last reference.
    while (!s_WithManagedObject.empty())
        s_WithManagedObject.front().CleanupFromFinalizer();
}
