/*
 * Allocates managed objects and runs their parameterless constructors, passing an exception to the
 * log instead of the caller.
 */
#include "Scripting/ScriptingObjectConstruction.h"

#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"

void InvokeDefaultConstructorLogged(MonoObject* object, int contextInstanceID)
{
    if (object == nullptr)
        return;
    MonoMethod* constructor = mono_class_get_method_from_name(mono_object_get_class(object), ".ctor", 0);
    if (constructor == nullptr || !CheckThreadIsAttached())
        return;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(constructor, object, nullptr, &exception);
    if (exception != nullptr)
        LogException(exception, contextInstanceID);
}

MonoObject* NewConstructedObject(MonoClass* klass, int contextInstanceID)
{
    // mono_object_new only allocates zeroed memory and runs no constructor, so that is a separate
    // step. The object is returned even if its constructor threw or never ran.
    MonoObject* object = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    InvokeDefaultConstructorLogged(object, contextInstanceID);
    return object;
}
