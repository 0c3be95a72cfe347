// The object model's services as scripts use them: destroying, finding objects by managed type and naming engine
// classes. Main thread only.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include "Objects/ClassID.h"

#include <cstdint>
#include <vector>

class Object;

// The engine class of a managed class or its nearest engine ancestor; ClassID::Undefined for none. A script object
// counts as a script behaviour.
ClassID GetNativeClassIDForScriptingClass(MonoClass* klass);

// Destroys the object after `delay` seconds; with no delay, its behaviours stop at once. Logs outside play.
void DestroyObjectFromScript(MonoObject* object, float delay);

enum class ObjectSearch
{
    // Loaded objects that belong to the scene: active, in no file and not DontSave.
    SceneObjects = 1,
    Everything = 2,
};

// An array of the type, in instance-ID order; null, with a logged error, for a type that is no engine class.
MonoArray* FindAllObjectsOfType(MonoObject* type, ObjectSearch search);

// The object that the slot's GC handle holds, or else a new object of the class, without a constructor run, whose
// first field is set to the slot's address and which the slot then holds. For native records that hand out one
// managed object each.
MonoObject* GetOrCreateHandleHeldObject(std::uint32_t& handleSlot, MonoClass* klass);

// The object, when it is of the managed class or derives from it, or else, for a game object, its first component
// that is; null when neither is.
Object* SelectObjectOfScriptingClass(Object& object, MonoClass* klass);

// An array of the element class holding the objects' wrappers; objects without one are left out.
MonoArray* CreateWrapperArray(MonoClass* elementClass, const std::vector<Object*>& objects);
