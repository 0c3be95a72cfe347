// The internal calls of VeltoEngine.Component.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Objects/ComponentShortcuts.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"
#include "Scripting/ScriptingComponentQueries.h"
#include "Scripting/ScriptingMessages.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
MonoObject* Component_InternalGetTransform(MonoObject* self)
{
    // The lookup goes through the game object, so a component without one raises here.
    return ObjectToScriptingWrapper(ComponentGetGameObjectOrRaise(self).GetComponentExact(ClassID::Transform));
}

MonoObject* Component_InternalGetGameObject(MonoObject* self)
{
    // This call does not use ComponentGetGameObjectOrRaise. A component with no game object
    // therefore does not raise the "not attached" exception; its null game object goes straight to
    // the wrapper conversion.
    return ObjectToScriptingWrapper(GetNativeObjectOrRaise<Component>(self).GetGameObject());
}

MonoObject* Component_GetComponent(MonoObject* self, MonoObject* type)
{
    // The search covers the component's game object, so it can find siblings of this component as
    // well as the component itself.
    return GetComponentByScriptingType(ComponentGetGameObjectOrRaise(self), type);
}

MonoArray* Component_GetComponentsWithCorrectReturnType(MonoObject* self, MonoObject* type)
{
    // The flags are, in order, typed array on, recursive off and include inactive on;
    // GameObject_GetComponentsInternal passes the same three from its caller.
    return GetComponentsByScriptingType(ComponentGetGameObjectOrRaise(self), type, true, false, true);
}

void Component_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int /*options*/)
{
    // The options argument stays in the signature to match the managed call, but it is unnamed and
    // has no effect. The same holds for BroadcastMessage.
    SendMessageToGameObject(ComponentGetGameObjectOrRaise(self), ScriptingStringToStdString(methodName), value);
}

void Component_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int /*options*/)
{
    BroadcastMessageToHierarchy(ComponentGetGameObjectOrRaise(self), ScriptingStringToStdString(methodName), value);
}

// The shortcut properties of the same managed class are registered by a separate table, so a
// method name must not appear in both.
const InternalCallTable kComponentCalls("VeltoEngine.Component",
                                        {
                                            INTERNAL_CALL("InternalGetTransform", Component_InternalGetTransform),
                                            INTERNAL_CALL("InternalGetGameObject", Component_InternalGetGameObject),
                                            INTERNAL_CALL("GetComponent", Component_GetComponent),
                                            INTERNAL_CALL("GetComponentsWithCorrectReturnType",
                                                          Component_GetComponentsWithCorrectReturnType),
                                            INTERNAL_CALL("SendMessage", Component_SendMessage),
                                            INTERNAL_CALL("BroadcastMessage", Component_BroadcastMessage),
                                        });
} // namespace
