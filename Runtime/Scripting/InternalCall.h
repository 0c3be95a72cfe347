// The one wrapper through which the runtime enters every native function of an internal call, and the way such a
// function raises a managed exception.
//
// A binding is a plain function over the runtime's types: the managed object first for an instance method, engine
// objects and strings as managed references, numbers and bools by value, value types by pointer, results by value.
// It is registered through INTERNAL_CALL (Bindings/InternalCallTable.h), which wraps it:
//
//     MonoString* Object_Get_Custom_PropName(MonoObject* self)
//     {
//         return ScriptingStringNew(GetNativeObjectOrRaise(self).GetName());
//     }
//
// To raise, a binding calls one of the Raise functions. They throw a C++ exception that the wrapper catches once the
// binding's stack has unwound, destructors and locks included; the wrapper then leaves the managed exception pending,
// and the runtime throws it when the call returns to managed code. Nothing else may leave a binding: any other C++
// exception ends the process.
#pragma once

#include "Objects/Object.h"
#include "Scripting/ScriptingTypes.h"

#include <string>
#include <utility>

// What a binding raises. Only the wrapper catches it.
class ScriptingExceptionRequest
{
public:
    enum class Origin
    {
        CoreLibrary,
        EngineImage,
    };

    ScriptingExceptionRequest(Origin origin, std::string nameSpace, std::string className, std::string message)
        : m_Origin(origin), m_NameSpace(std::move(nameSpace)), m_ClassName(std::move(className)),
          m_Message(std::move(message))
    {
    }

    // Makes the managed exception and leaves it pending in the calling thread.
    void SetPending() const;

private:
    Origin m_Origin;
    std::string m_NameSpace;
    std::string m_ClassName;
    std::string m_Message;
};

// Each formats like printf. They do not return.
[[noreturn]] [[gnu::format(printf, 2, 3)]] void RaiseSystemException(const char* className, const char* format, ...);
[[noreturn]] [[gnu::format(printf, 1, 2)]] void RaiseNullExceptionMessage(const char* format, ...);
[[noreturn]] [[gnu::format(printf, 1, 2)]] void RaiseIndexOutOfRangeException(const char* format, ...);
[[noreturn]] [[gnu::format(printf, 1, 2)]] void RaiseSecurityException(const char* format, ...);
[[noreturn]] [[gnu::format(printf, 1, 2)]] void RaiseArgumentException(const char* format, ...);
[[noreturn]] [[gnu::format(printf, 1, 2)]] void RaiseVeltoException(const char* format, ...);
[[noreturn]] void RaiseNullException();

// The native object behind a wrapper; raises NullReferenceException when there is none.
Object& GetNativeObjectOrRaise(MonoObject* wrapper);

// The same for an object that must be a T: one of another class counts as none.
template <class T>
T& GetNativeObjectOrRaise(MonoObject* wrapper)
{
    T* object = ObjectCast<T>(&GetNativeObjectOrRaise(wrapper));
    if (object == nullptr)
        RaiseNullException();
    return *object;
}

template <auto Binding>
struct InternalCallWrapper;

template <class Result, class... Arguments, Result (*Binding)(Arguments...)>
struct InternalCallWrapper<Binding>
{
    static Result Invoke(Arguments... arguments) noexcept
    {
        try
        {
            return Binding(arguments...);
        }
        catch (const ScriptingExceptionRequest& request)
        {
            request.SetPending();
        }
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
};

// The entry point that the runtime calls for a binding.
template <auto Binding>
const void* WrapInternalCall()
{
    return reinterpret_cast<const void*>(&InternalCallWrapper<Binding>::Invoke);
}
