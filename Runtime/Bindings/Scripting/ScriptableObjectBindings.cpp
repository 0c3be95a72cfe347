// The internal calls of VeltoEngine.ScriptableObject.
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptableObjectCreation.h"

namespace
{
// Passes the managed object itself on for creation; nothing comes back to the caller.
void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    CreateScriptableObjectFromNew(self);
}

// Mono resolves an internal call by name, so these strings have to match the managed class and
// method names exactly.
const InternalCallTable kScriptableObjectCalls("VeltoEngine.ScriptableObject",
                                               {
                                                   INTERNAL_CALL("Internal_CreateScriptableObject",
                                                                 ScriptableObject_Internal_CreateScriptableObject),
                                               });
} // namespace
