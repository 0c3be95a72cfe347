// The internal calls of VeltoEngine.MonoBehaviour.
#include "Bindings/InternalCallTable.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// A wrapper that leads to no native object, or to one that is not a MonoBehaviour, raises here.
// Callers therefore get a usable reference and need no check of their own.
MonoBehaviour& MonoBehaviourOrRaise(MonoObject* wrapper)
{
    auto* behaviour = ObjectCast<MonoBehaviour>(ResolveWrapperToObject(wrapper));
    if (behaviour == nullptr)
        RaiseNullException();
    return *behaviour;
}

// The engine makes and links the instance before its constructor runs; there is nothing more to do.
void MonoBehaviour_ctor(MonoObject*) {}

// The behaviour is resolved before the routine is checked, so when both are bad the script hears
// about the behaviour. The two calls below keep the same order.
MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    MonoBehaviour& behaviour = MonoBehaviourOrRaise(self);
    if (routine == nullptr)
        RaiseNullExceptionMessage("(null)");
    return behaviour.StartCoroutineFromEnumerator(routine);
}

// Starts a coroutine by method name. Only the name must not be null; value is handed on as it is,
// null included.
MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    MonoBehaviour& behaviour = MonoBehaviourOrRaise(self);
    if (methodName == nullptr)
        RaiseNullExceptionMessage("(null)");
    return behaviour.StartCoroutine(ScriptingStringToStdString(methodName), value);
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour& behaviour = MonoBehaviourOrRaise(self);
    if (methodName == nullptr)
        RaiseNullExceptionMessage("(null)");
    // The temporary string lives until the end of this statement, so the pointer is good for the
    // duration of the call but not beyond it.
    behaviour.StopCoroutine(ScriptingStringToStdString(methodName).c_str());
}

void MonoBehaviour_set_useGUILayout(MonoObject* self, bool use)
{
    MonoBehaviourOrRaise(self).SetUseGUILayout(use);
}

// ".ctor" is the name the runtime gives to instance constructors, so this entry stands for the
// managed constructor itself.
const InternalCallTable kMonoBehaviourCalls("VeltoEngine.MonoBehaviour",
                                            {
                                                INTERNAL_CALL(".ctor", MonoBehaviour_ctor),
                                                INTERNAL_CALL("StartCoroutine_Auto", MonoBehaviour_StartCoroutine_Auto),
                                                INTERNAL_CALL("StartCoroutine", MonoBehaviour_StartCoroutine),
                                                INTERNAL_CALL("StopCoroutine", MonoBehaviour_StopCoroutine),
                                                INTERNAL_CALL("set_useGUILayout", MonoBehaviour_set_useGUILayout),
                                            });
} // namespace
