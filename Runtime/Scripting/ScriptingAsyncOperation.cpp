#include "Scripting/ScriptingAsyncOperation.h"

#include <mono/metadata/object.h>

namespace
{
constexpr const char* kNativeOperationField = "nativeOperation";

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
    operation->ReleaseOnMainThread();
}
