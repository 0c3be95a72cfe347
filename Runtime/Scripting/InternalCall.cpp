/*
 * Carries a binding's failure out as a C++ exception that holds only strings, and turns it into a
 * managed exception later. The Raise functions format their message and throw; no managed object
 * is made until SetPending runs in the wrapper's catch.
 */
#include "Scripting/InternalCall.h"

#include "Core/Text/Format.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/exception.h>

#include <cstdarg>

namespace
{
constexpr const char* kSystem = "System";

// A macro because va_start must run in the variadic function itself, whose last named parameter
// has to be `format`. The text is formatted into an owned string before the throw, so nothing in
// the request points into the stack being unwound.
#define RAISE_FORMATTED(origin, nameSpace, className)                                                                  \
    va_list arguments;                                                                                                 \
    va_start(arguments, format);                                                                                       \
    std::string message = VFormat(format, arguments);                                                                  \
    va_end(arguments);                                                                                                 \
    throw ScriptingExceptionRequest(origin, nameSpace, className, std::move(message))
} // namespace

void ScriptingExceptionRequest::SetPending() const
{
    MonoImage* image = mono_get_corlib();
    if (m_Origin == Origin::EngineImage)
    {
        MonoManager* manager = GetMonoManager();
        // Without a manager or a loaded engine image the core library stays selected; a
        // VeltoException not found there is raised as System.Exception with its message kept.
        image = manager != nullptr && manager->GetEngineImage() != nullptr ? manager->GetEngineImage() : image;
    }
    // The runtime cannot make an exception of a class that does not exist.
    const bool exists = mono_class_from_name(image, m_NameSpace.c_str(), m_ClassName.c_str()) != nullptr;
    MonoException* exception =
        exists ? mono_exception_from_name_msg(image, m_NameSpace.c_str(), m_ClassName.c_str(), m_Message.c_str())
               : mono_exception_from_name_msg(mono_get_corlib(), kSystem, "Exception", m_Message.c_str());
    // False means no overwriting: an exception already pending in this thread stays, and this one
    // is dropped.
    mono_runtime_set_pending_exception(exception, false);
}

// `className` is a bare name within System, such as "ArgumentNullException"; one that the core
// library lacks reaches managed code as System.Exception.
void RaiseSystemException(const char* className, const char* format, ...)
{
    RAISE_FORMATTED(ScriptingExceptionRequest::Origin::CoreLibrary, kSystem, className);
}

void RaiseNullExceptionMessage(const char* format, ...)
{
    RAISE_FORMATTED(ScriptingExceptionRequest::Origin::CoreLibrary, kSystem, "NullReferenceException");
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    RAISE_FORMATTED(ScriptingExceptionRequest::Origin::CoreLibrary, kSystem, "IndexOutOfRangeException");
}

void RaiseSecurityException(const char* format, ...)
{
    RAISE_FORMATTED(ScriptingExceptionRequest::Origin::CoreLibrary, "System.Security", "SecurityException");
}

void RaiseArgumentException(const char* format, ...)
{
    RAISE_FORMATTED(ScriptingExceptionRequest::Origin::CoreLibrary, kSystem, "ArgumentException");
}

void RaiseVeltoException(const char* format, ...)
{
    RAISE_FORMATTED(ScriptingExceptionRequest::Origin::EngineImage, "VeltoEngine", "VeltoException");
}

void RaiseNullException()
{
    throw ScriptingExceptionRequest(ScriptingExceptionRequest::Origin::CoreLibrary, kSystem, "NullReferenceException",
                                    "");
}

Object& GetNativeObjectOrRaise(MonoObject* wrapper)
{
    Object* object = ResolveWrapperToObject(wrapper);
    // Does not return, so the dereference below is reached only with an object. The template
    // overload calls this function first, so a missing object raises before its cast.
    if (object == nullptr)
        RaiseNullException();
    return *object;
}
