/*
 * Calls managed methods from native code and logs what they throw. A ScriptingInvocation looks its
 * method up when constructed, then takes its object, context and arguments; Check compares these
 * with the method's signature, and Invoke runs it without that comparison. The free functions find
 * static methods by name and take a raw argument array, whose length and types are not compared
 * with the method. After a logged exception the result is null, which a void method or a null
 * return gives as well.
 */
#include "Scripting/ScriptingInvocation.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Object.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingExceptions.h"

#include <mono/metadata/threads.h>

namespace
{
int ContextInstanceID(const Object* context)
{
    return context != nullptr ? context->GetInstanceID() : 0;
}

// Shared end of the calls by name. The exception is logged even when the caller also receives it,
// and on an unattached thread the function returns before `exception` is written.
MonoObject* InvokeStatic(MonoMethod* method, void** arguments, MonoObject** exception)
{
    if (!CheckThreadIsAttached())
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    if (exception != nullptr)
        *exception = thrown;
    if (thrown == nullptr)
        return result;
    LogException(thrown, 0);
    return nullptr;
}

bool IsBoxedTrue(MonoObject* result)
{
    // The class is tested before the box is read, so a method that returns an int, or nothing,
    // counts as false.
    return result != nullptr && mono_object_get_class(result) == mono_get_boolean_class() &&
           *static_cast<const std::uint8_t*>(mono_object_unbox(result)) != 0;
}

// Interfaces are not considered, as the runtime's own check of a call would not either.
bool IsInstanceOf(MonoObject* object, MonoClass* klass)
{
    // A null argument fits any parameter here, and a parameter without a class accepts any object.
    return object == nullptr || klass == nullptr ||
           mono_class_is_subclass_of(mono_object_get_class(object), klass, false);
}
} // namespace

ScriptingInvocation::ScriptingInvocation(std::string_view nameSpace, std::string_view className,
                                         std::string_view methodName)
    : method(GetScriptingMethodByName(nameSpace, className, methodName))
{
}

ScriptingInvocation::ScriptingInvocation(MonoClass* klass, std::string_view methodName)
    : method(GetScriptingMethod(klass, methodName))
{
}

bool ScriptingInvocation::Check() const
{
    if (method == nullptr)
    {
        LogError("Failed to call function because it was null");
        return false;
    }
    // Object and method must agree both ways: an instance method needs an object, and a static one
    // must not have any.
    if (method->isInstance && object == nullptr)
    {
        LogError(Format("Failed to call instance function %s because the no object was provided", method->GetName()),
                 ContextInstanceID(context));
        return false;
    }
    if (!method->isInstance && object != nullptr)
    {
        LogError(Format("Failed to call static function %s because an object was provided", method->GetName()),
                 ContextInstanceID(context));
        return false;
    }
    // The count alone would miss an overflow: after eleven adds it stands at 10 and would fit a
    // method with ten parameters. Both cases fail without a log entry here.
    if (arguments.IsOverfull() || arguments.GetCount() != method->GetParameterCount())
        return false;

    MonoMethodSignature* signature = mono_method_signature(method->method);
    void* iterator = nullptr;
    for (int index = 0; index < arguments.GetCount(); ++index)
    {
        // The iterator has to advance for every argument, including those skipped below, or later
        // arguments would be compared with the wrong parameter.
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        // Only for this kind is the stored pointer known to be a managed object; for an int it is
        // the address of the copied value, so the cast below would be wrong.
        if (arguments.GetKind(index) != ScriptingArguments::Kind::Object)
            continue;
        auto* argument = static_cast<MonoObject*>(arguments.GetPointer(index));
        if (!IsInstanceOf(argument, mono_class_from_mono_type(parameter)))
            return false;
    }
    return true;
}

// `thrown` must not be null, as it is written at once, and `method` must have been found. The
// exception is also kept in the member, which is reset first so that a reused invocation does not
// show an old one.
MonoObject* ScriptingInvocation::Invoke(MonoObject** thrown)
{
    *thrown = nullptr;
    exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(method->method, object, arguments, thrown);
    if (*thrown == nullptr)
        return result;
    exception = *thrown;
    if (logException)
        LogException(exception, ContextInstanceID(context));
    return nullptr;
}

MonoObject* ScriptingInvocation::Invoke()
{
    MonoObject* thrown = nullptr;
    return Invoke(&thrown);
}

bool ScriptingInvocation::InvokeReturningBool()
{
    MonoObject* thrown = nullptr;
    MonoObject* result = Invoke(&thrown);
    // A method that threw counts as false, the same as one that returned false.
    return thrown == nullptr && IsBoxedTrue(result);
}

MonoObject* ScriptingInvocation::InvokeChecked()
{
    return Check() ? Invoke() : nullptr;
}

// Lets a caller add all it can offer and have the method take fewer: with three arguments and a
// method of one parameter, only the first stays. Missing arguments are not filled in, so Check
// still fails for those.
void ScriptingInvocation::AdjustArgumentCountToMethod()
{
    if (method != nullptr)
        arguments.Truncate(method->GetParameterCount());
}

// The bare call: it neither checks the thread nor logs, and leaves the exception to the caller.
MonoObject* InvokeScriptingMethod(MonoMethod* method, MonoObject* object, ScriptingArguments& arguments,
                                  MonoObject** exception)
{
    return mono_runtime_invoke(method, object, arguments.GetPointers(), exception);
}

MonoObject* InvokeMethodByName(MonoClass* klass, std::string_view methodName, void** arguments)
{
    return InvokeMethodByNameWithException(klass, methodName, arguments, nullptr);
}

MonoObject* InvokeMethodByNameWithException(MonoClass* klass, std::string_view methodName, void** arguments,
                                            MonoObject** exception)
{
    const std::string name(methodName);
    // The count of -1 matches a method with any number of parameters, so among overloads the name
    // alone does not decide which one is found. The copy above supplies the terminating zero that
    // a string_view need not have.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name.c_str(), -1) : nullptr;
    if (method == nullptr)
    {
        LogError(Format("Couldn't call method %s in class %s because it wasn't found.", name.c_str(),
                        klass != nullptr ? mono_class_get_name(klass) : ""));
        return nullptr;
    }
    return InvokeStatic(method, arguments, exception);
}

MonoObject* InvokeStaticMethodByClassName(std::string_view className, std::string_view methodName, void** arguments)
{
    MonoManager* manager = GetMonoManager();
    MonoClass* klass = nullptr;
    for (const std::string_view nameSpace : {"VeltoEngine", "VeltoEditor", "VeltoEditorInternal"})
    {
        // The first namespace that has the class wins; once it is found, later ones are not
        // searched.
        if (klass == nullptr && manager != nullptr)
            klass = manager->FindClassInAllImages(nameSpace, className);
    }
    const std::string name(methodName);
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name.c_str(), -1) : nullptr;
    if (method == nullptr)
    {
        LogError(Format("Couldn't call method %s because the class %s couldn't be found.", name.c_str(),
                        std::string(className).c_str()));
        return nullptr;
    }
    return InvokeStatic(method, arguments, nullptr);
}

bool InvokeWrapperMethod(const Object& object, std::string_view methodName)
{
    MonoObject* wrapper = ToMono(object.GetScriptingObject());
    // The thread is checked before the method lookup and the call, both of which use the runtime.
    if (wrapper == nullptr || !CheckThreadIsAttached())
        return false;
    ScriptingInvocation invocation(mono_object_get_class(wrapper), methodName);
    if (invocation.method == nullptr)
        return false;
    invocation.object = wrapper;
    invocation.context = &object;
    invocation.Invoke();
    // True means that the method exists and was called; an exception from it is logged by Invoke
    // and does not change the result.
    return true;
}

bool CheckThreadIsAttached()
{
    // The runtime's current thread cannot be asked for on a thread that it does not know; its domain can.
    if (mono_domain_get() != nullptr)
        return true;
    LogMessage("Thread is not attached to scripting runtime", 0, "", 0, LogMode::UnattachedThread | LogMode::Error);
    return false;
}
