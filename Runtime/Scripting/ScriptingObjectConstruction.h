// Managed objects that native code makes and constructs. A constructor that throws is logged, and the object is used
// as the constructor left it. Main thread, or a thread attached to the runtime.
#pragma once

#include "Scripting/ScriptingTypes.h"

// Runs the constructor without parameters, when the class has one; on a thread that is not attached to the runtime
// it logs that and runs nothing.
void InvokeDefaultConstructorLogged(MonoObject* object, int contextInstanceID);

// Null when the object cannot be made.
MonoObject* NewConstructedObject(MonoClass* klass, int contextInstanceID);
