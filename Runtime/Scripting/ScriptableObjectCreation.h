// How a script object that is data of its own, a ScriptableObject, gets its native object: a script behaviour with no
// game object, which runs the object's script and its messages. The engine binds the objects it makes itself before
// their constructors run; an object that a script makes with `new` is bound here, from its constructor. Main thread.
#pragma once

#include "Scripting/ScriptingTypes.h"

class MonoScript;
class Object;

// The script that runs objects of the class; null, with a logged error, when the class cannot have any. A class that
// no stored script names gets a script made for it, as adding a script component does.
MonoScript* FindScriptForScriptableObject(MonoClass* klass);

// Gives an object made with `new` a native object, with a warning that names the class; nothing for an object that
// has one already. Without a script for the class the object stays unbound and compares equal to null.
void CreateScriptableObjectFromNew(MonoObject* managed);

// Readies an object that scripts made, as loading readies one read from a file.
void InitializeCreatedScriptObject(Object& object);
