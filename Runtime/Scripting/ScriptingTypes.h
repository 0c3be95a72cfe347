// The managed runtime's own types as the scripting layer and the bindings use them, and their conversions from the
// opaque names under which the object model passes them around (Objects/ScriptingHooks.h). Only Scripting/ and
// Bindings/ include this.
#pragma once

#include "Objects/ScriptingHooks.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

inline MonoObject* ToMono(ScriptingObject* object)
{
    return reinterpret_cast<MonoObject*>(object);
}

inline MonoClass* ToMono(ScriptingClass* klass)
{
    return reinterpret_cast<MonoClass*>(klass);
}

inline ScriptingObject* ToScripting(MonoObject* object)
{
    return reinterpret_cast<ScriptingObject*>(object);
}

inline ScriptingClass* ToScripting(MonoClass* klass)
{
    return reinterpret_cast<ScriptingClass*>(klass);
}
