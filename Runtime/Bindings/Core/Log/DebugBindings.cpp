// The internal calls of VeltoEngine.Debug.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Objects/Settings/BuildSettings.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// The origin that every script message carries in the log; the script's own place is in its stack trace.
constexpr std::string_view kScriptLogFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/VeltoEngineDebug";
constexpr int kScriptLogLine = 54;

// The numbers are part of the contract with script, which passes the level as a plain int; do not
// renumber them.
enum class ScriptLogLevel
{
    Log = 0,
    Warning = 1,
    Error = 2,
};

// Adds FromScript to the mode of each level. Only 0 and 1 have cases of their own, so 2 and any
// unknown number, such as 7 or -1, are logged as script errors rather than lost.
LogMode ModeOfLevel(int level)
{
    switch (static_cast<ScriptLogLevel>(level))
    {
    case ScriptLogLevel::Log:
        return LogMode::FromScript | LogMode::ScriptLog;
    case ScriptLogLevel::Warning:
        return LogMode::FromScript | LogMode::Warning;
    default:
        return LogMode::FromScript | LogMode::ScriptError;
    }
}

// Draws nothing here, but stays registered: without an entry, a script that calls it would get a
// missing method exception.
void Debug_INTERNAL_CALL_DrawLine(void* /*start*/, void* /*end*/, void* /*color*/, float /*duration*/,
                                  bool /*depthTest*/)
{
}

void Debug_Break() {}

// The context object is passed on as an instance ID, so the log needs no pointer to it.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    LogMessage(ScriptingStringToStdString(message), 0, kScriptLogFile, kScriptLogLine, ModeOfLevel(level),
               GetInstanceIDFromWrapper(context));
}

void Debug_Internal_LogException(MonoObject* exception, MonoObject* context)
{
    LogException(exception, GetInstanceIDFromWrapper(context));
}

// Without build settings the answer is false, the same as for a release build.
bool Debug_get_isDebugBuild()
{
    const BuildSettings* settings = GetBuildSettings();
    return settings != nullptr && settings->IsDebugBuild();
}

const InternalCallTable kDebugCalls("VeltoEngine.Debug",
                                    {
                                        INTERNAL_CALL("INTERNAL_CALL_DrawLine", Debug_INTERNAL_CALL_DrawLine),
                                        INTERNAL_CALL("Break", Debug_Break),
                                        INTERNAL_CALL("Internal_Log", Debug_Internal_Log),
                                        INTERNAL_CALL("Internal_LogException", Debug_Internal_LogException),
                                        INTERNAL_CALL("get_isDebugBuild", Debug_get_isDebugBuild),
                                    });
} // namespace
