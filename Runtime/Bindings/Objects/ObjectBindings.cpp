// The internal calls of VeltoEngine.Object.
#include "Bindings/InternalCallTable.h"
#include "Objects/Cloning/Cloning.h"
#include "Objects/GameObjectQueries.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Lifetime/LevelSurvivors.h"
#include "Objects/Object.h"
#include "Scripting/ScriptingObjectServices.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Gives scripts their way to compare, clone, find, name, keep and destroy native objects, through
// thin adapters that unwrap the arguments, call the engine and wrap the result. Calls that work on
// the object itself go through GetNativeObjectOrRaise, which yields a reference. The immediate
// destroy, keep-on-load and describe calls pass on whatever ResolveWrapperToObject yields instead.
// The table at the end ties the adapters to the names that managed code calls.
bool Object_CompareBaseObjectsInternal(MonoObject* left, MonoObject* right)
{
    return CompareScriptingObjects(left, right);
}

MonoObject* Object_Internal_CloneSingle(MonoObject* source)
{
    return ObjectToScriptingWrapper(Instantiate(GetNativeObjectOrRaise(source)));
}

// Position and rotation arrive as pointers to managed structs and are read at once, so both must
// point at a value.
MonoObject* Object_Internal_InstantiateSingle(MonoObject* source, const Vector3f* position, const Quaternionf* rotation)
{
    return ObjectToScriptingWrapper(InstantiateAt(GetNativeObjectOrRaise(source), *position, *rotation));
}

// The wrapper goes on unresolved, together with the delay, whereas DestroyImmediate resolves its
// wrapper first and passes no delay.
void Object_Destroy(MonoObject* object, float delay)
{
    DestroyObjectFromScript(object, delay);
}

void Object_DestroyImmediate(MonoObject* object, bool /*allowDestroyingAssets*/)
{
    DestroyObjectImmediate(ResolveWrapperToObject(object));
}

// The type stays a managed type object and the search is fixed to SceneObjects. Two script names
// lead here, so a change affects both.
MonoArray* Object_FindObjectsOfType(MonoObject* type)
{
    return FindAllObjectsOfType(type, ObjectSearch::SceneObjects);
}

MonoString* Object_get_name(MonoObject* self)
{
    return ScriptingStringNew(GetNativeObjectOrRaise(self).GetName());
}

void Object_set_name(MonoObject* self, MonoString* name)
{
    GetNativeObjectOrRaise(self).SetName(ScriptingStringToStdString(name));
}

void Object_DontDestroyOnLoad(MonoObject* target)
{
    DontDestroyOnLoad(ResolveWrapperToObject(target));
}

void Object_set_hideFlags(MonoObject* self, int flags)
{
    GetNativeObjectOrRaise(self).SetHideFlags(static_cast<HideFlags>(flags));
}

MonoString* Object_ToString(MonoObject* self)
{
    return ScriptingStringNew(DescribeObject(ResolveWrapperToObject(self)));
}

// The strings must match the managed declarations exactly. They may differ from the C++ names, as
// with the INTERNAL_CALL_ prefix on the positioned clone.
const InternalCallTable kObjectCalls("VeltoEngine.Object",
                                     {
                                         INTERNAL_CALL("CompareBaseObjectsInternal", Object_CompareBaseObjectsInternal),
                                         INTERNAL_CALL("Internal_CloneSingle", Object_Internal_CloneSingle),
                                         INTERNAL_CALL("INTERNAL_CALL_Internal_InstantiateSingle",
                                                       Object_Internal_InstantiateSingle),
                                         INTERNAL_CALL("Destroy", Object_Destroy),
                                         INTERNAL_CALL("DestroyImmediate", Object_DestroyImmediate),
                                         INTERNAL_CALL("FindObjectsOfType", Object_FindObjectsOfType),
                                         INTERNAL_CALL("FindSceneObjectsOfType", Object_FindObjectsOfType),
                                         INTERNAL_CALL("get_name", Object_get_name),
                                         INTERNAL_CALL("set_name", Object_set_name),
                                         INTERNAL_CALL("DontDestroyOnLoad", Object_DontDestroyOnLoad),
                                         INTERNAL_CALL("set_hideFlags", Object_set_hideFlags),
                                         INTERNAL_CALL("ToString", Object_ToString),
                                     });
} // namespace
