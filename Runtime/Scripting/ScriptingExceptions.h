// How a managed exception that reached native code is reported: its message, its stack trace cleaned up by the
// engine's managed helpers, and the script file and line that the trace points to, in one logged error. Main thread,
// or a thread attached to the runtime.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <string>
#include <string_view>

// `prefix` goes before the message.
void LogException(MonoObject* exception, int contextInstanceID, std::string_view prefix = {});

// Empty when the engine's helper is missing or throws.
std::string PostprocessStackTrace(std::string_view rawStackTrace);

struct ScriptLocation
{
    std::string file;
    // -1 when the trace names none.
    int line = -1;
};

// Reads frames of the form "(at FILE:LINE)". The first frame wins when its file is relative or lies below
// `projectFolder` (empty: any folder); else the first later frame with a relative file.
ScriptLocation ExtractFileAndLineFromStackTrace(std::string_view stackTrace, std::string_view projectFolder = {});
