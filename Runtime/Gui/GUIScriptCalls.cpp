/*
 * Runs a script's GUI pass, or a window's function, in managed code and turns a thrown exception
 * into a result or a log entry. A pass is three calls in a row, and the first exception ends the
 * row. Exceptions from BeginGUI, OnGUI and window functions go through EndFromException, and only
 * those it does not accept as an exit request are logged.
 */
#include "Gui/GUIScriptCalls.h"

#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"

namespace
{
constexpr const char* kNamespace = "VeltoEngine";

// True when the managed side took the exception as the GUI's own request to leave the pass.
bool EndFromException(MonoObject* exception)
{
    ScriptingInvocation end(kNamespace, "GUIUtility", "EndGUIFromException");
    end.arguments.AddObject(exception);
    return end.InvokeReturningBool();
}
} // namespace

GUIPassEnd InvokeGUIPass(MonoObject* instance, MonoMethod* onGUI, int skinMode, int instanceID, int layoutMode,
                         int contextInstanceID)
{
    // Holds the first exception. Later steps run only while it is null, so OnGUI is skipped when
    // BeginGUI throws.
    MonoObject* exception = nullptr;
    ScriptingInvocation begin(kNamespace, "GUIUtility", "BeginGUI");
    begin.arguments.AddInt(skinMode);
    begin.arguments.AddInt(instanceID);
    begin.arguments.AddInt(layoutMode);
    // Automatic logging is off because an exit request arrives as an exception too, and only
    // EndFromException can tell the two apart.
    begin.logException = false;
    begin.Invoke(&exception);
    if (exception == nullptr)
    {
        ScriptingMethod method;
        method.method = onGUI;
        method.isInstance = true;
        ScriptingInvocation call(&method);
        call.object = instance;
        call.logException = false;
        call.Invoke(&exception);
    }
    if (exception == nullptr)
    {
        ScriptingInvocation end(kNamespace, "GUIUtility", "EndGUI");
        end.arguments.AddInt(layoutMode);
        end.logException = false;
        end.Invoke(&exception);
        if (exception == nullptr)
            return GUIPassEnd::Normal;
        // An exception from EndGUI itself is logged at once and not offered to EndFromException.
        LogException(exception, contextInstanceID);
        return GUIPassEnd::Failed;
    }
    if (EndFromException(exception))
        return GUIPassEnd::Exited;
    LogException(exception, contextInstanceID);
    return GUIPassEnd::Failed;
}

void CallWindowDelegate(const GUIWindowCall& call)
{
    ScriptingInvocation invocation(kNamespace, "GUI", "CallWindowDelegate");
    invocation.arguments.AddObject(call.function);
    invocation.arguments.AddInt(call.id);
    invocation.arguments.AddObject(call.skin);
    invocation.arguments.AddInt(call.forceRect ? 1 : 0);
    invocation.arguments.AddFloat(call.width);
    invocation.arguments.AddFloat(call.height);
    invocation.arguments.AddObject(call.style);
    invocation.logException = false;
    MonoObject* exception = nullptr;
    invocation.Invoke(&exception);
    // The call carries no script instance, so the log entry gets 0 as its context.
    if (exception != nullptr && !EndFromException(exception))
        LogException(exception, 0);
}
