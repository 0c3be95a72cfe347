// The internal calls of VeltoEngine.UnhandledExceptionHandler.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Threads/Thread.h"
#include "Scripting/ScriptingExceptions.h"

#include <cstdlib>

namespace
{
// On another thread the runtime's own policy for that thread applies. On the main thread nothing can go on: the
// exception is logged and the player stops.
void UnhandledExceptionHandler_HandleUnhandledException(MonoObject* /*sender*/, MonoObject* arguments)
{
    if (!Thread::IsMainThread())
        return;
    MonoObject* exception = nullptr;
    if (arguments != nullptr)
    {
        MonoClass* klass = mono_object_get_class(arguments);
        if (MonoProperty* property = mono_class_get_property_from_name(klass, "ExceptionObject"))
            exception = mono_property_get_value(property, arguments, nullptr, nullptr);
    }
    if (exception != nullptr)
        LogException(exception, 0);
    LogFatal("An exception that no script caught reached the main thread; the player stops.");
    std::exit(EXIT_FAILURE);
}

const InternalCallTable kUnhandledExceptionHandlerCalls(
    "VeltoEngine.UnhandledExceptionHandler",
    {
        INTERNAL_CALL("HandleUnhandledException", UnhandledExceptionHandler_HandleUnhandledException),
    });
} // namespace
