// Conversions between managed strings and the engine's UTF-8 text. New managed strings are made in the current
// domain and are owned by the collector: keep them on the stack or behind a GC handle. Any attached thread.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <string>
#include <string_view>

// Text that is not valid UTF-8 gives the empty string, never null.
MonoString* ScriptingStringNew(std::string_view utf8);
MonoString* ScriptingStringFromUtf16(std::u16string_view utf16);

// Null gives "".
std::string ScriptingStringToStdString(MonoString* string);
