// Plug-in message values as managed objects. Main thread only.
#pragma once

#include "Scripting/PluginMessage.h"
#include "Scripting/ScriptingTypes.h"

// A boxed Int32 or Single, a string, an object[] of the elements, or null for any other type. Values nested deeper
// than ten levels arrive as null.
MonoObject* PluginMessageValueToScripting(const PluginMessageValue& value);
