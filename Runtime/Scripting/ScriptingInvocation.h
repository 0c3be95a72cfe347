// One call from native into managed code: the method, its target, its arguments and what it threw. A managed
// exception never reaches native code: Invoke stores it and, unless told otherwise, logs it with its stack trace and
// the script file and line it points to. A stack object; main thread, or a thread attached to the runtime.
//
//     ScriptingInvocation invocation(behaviourClass, "OnTrigger");
//     invocation.object = wrapper;
//     invocation.arguments.AddInt(lane);
//     invocation.Invoke();
#pragma once

#include "Scripting/ScriptingArguments.h"
#include "Scripting/ScriptingMethod.h"

#include <string_view>

class Object;

class ScriptingInvocation
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod* method) : method(method) {}
    // With flags kAnyMethod.
    ScriptingInvocation(std::string_view nameSpace, std::string_view className, std::string_view methodName);
    ScriptingInvocation(MonoClass* klass, std::string_view methodName);

    // Logs why a call cannot be made: no method, a missing or superfluous target, or arguments that do not fit.
    bool Check() const;

    // The result, or null when the call threw. `exception` receives what it threw; so does `this->exception`.
    MonoObject* Invoke(MonoObject** exception);
    MonoObject* Invoke();
    // True only when nothing was thrown and the result is a boxed true.
    bool InvokeReturningBool();
    // Null, without calling, when the check fails.
    MonoObject* InvokeChecked();

    // Drops the arguments beyond the method's parameters.
    void AdjustArgumentCountToMethod();

    ScriptingMethod* method = nullptr;
    MonoObject* object = nullptr;
    // Named in the log when the call throws.
    const Object* context = nullptr;
    bool logException = true;
    MonoObject* exception = nullptr;
    ScriptingArguments arguments;
};

// No check of thread attachment; the caller has made it.
MonoObject* InvokeScriptingMethod(MonoMethod* method, MonoObject* object, ScriptingArguments& arguments,
                                  MonoObject** exception);

// Static calls by name, with any parameter count; failures and exceptions are logged, and answer null. They make no
// call from a thread that is not attached to the runtime.
MonoObject* InvokeMethodByName(MonoClass* klass, std::string_view methodName, void** arguments);
MonoObject* InvokeMethodByNameWithException(MonoClass* klass, std::string_view methodName, void** arguments,
                                            MonoObject** exception);
// Looks for the class in the engine's namespaces of every loaded assembly.
MonoObject* InvokeStaticMethodByClassName(std::string_view className, std::string_view methodName, void** arguments);

// Calls a parameterless method of the object's managed wrapper, found by name on the wrapper's class. False, and
// nothing called, when the object has no wrapper or its class no such method; an exception is logged.
bool InvokeWrapperMethod(const Object& object, std::string_view methodName);

// Whether the calling thread may run managed code. Logs when it may not.
bool CheckThreadIsAttached();
