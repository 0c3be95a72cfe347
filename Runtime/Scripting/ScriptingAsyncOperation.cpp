#include "Scripting/ScriptingAsyncOperation.h"

#include "Core/Threads/Mutex.h"
#include "Scripting/FinalizerRelease.h"

#include <mono/metadata/object.h>

#include <unordered_set>

namespace
{
constexpr const char* kNativeOperationField = "nativeOperation";

// The references that managed objects hold, so that those never finalized can be given back when the runtime stops.
Mutex s_HeldLock;
std::unordered_multiset<AsyncOperation*> s_Held;

MonoClassField* FindNativeOperationField(MonoClass* klass)
{
    // The field belongs to the base class; a subclass finds it through its parents.
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (MonoClassField* field = mono_class_get_field_from_name(klass, kNativeOperationField))
            return field;
    }
    return nullptr;
}
} // namespace

MonoObject* CreateManagedOperation(MonoClass* klass, OperationRef<> operation)
{
    MonoClassField* field = FindNativeOperationField(klass);
    if (operation == nullptr || field == nullptr)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    AsyncOperation* pointer = operation.release();
    {
        const ScopedLock lock(s_HeldLock);
        s_Held.insert(pointer);
    }
    mono_field_set_value(managed, field, &pointer);
    return managed;
}

AsyncOperation* GetNativeOperation(MonoObject* managed)
{
    MonoClassField* field = managed != nullptr ? FindNativeOperationField(mono_object_get_class(managed)) : nullptr;
    AsyncOperation* operation = nullptr;
    if (field != nullptr)
        mono_field_get_value(managed, field, &operation);
    return operation;
}

void ReleaseManagedOperation(MonoObject* managed)
{
    AsyncOperation* operation = GetNativeOperation(managed);
    if (operation == nullptr)
        return;
    AsyncOperation* cleared = nullptr;
    mono_field_set_value(managed, FindNativeOperationField(mono_object_get_class(managed)), &cleared);
    {
        const ScopedLock lock(s_HeldLock);
        const auto held = s_Held.find(operation);
        if (held != s_Held.end())
            s_Held.erase(held);
    }
    // On the main thread, since the last reference may run the operation's clean-up.
    ReleaseAfterFinalizer(
        +[](void* released) { static_cast<AsyncOperation*>(released)->Release(); }, operation);
}

void ReleaseUnfinalizedOperations()
{
    std::unordered_multiset<AsyncOperation*> held;
    {
        const ScopedLock lock(s_HeldLock);
        held.swap(s_Held);
    }
    for (AsyncOperation* operation : held)
        operation->Release();
}
