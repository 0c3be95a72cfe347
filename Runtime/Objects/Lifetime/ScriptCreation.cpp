/*
 * Adds a component by class name or managed type, then logs any refusal and wraps the result for
 * the calling script. Both entry points finish in WrapOrReport.
 */
#include "Objects/Lifetime/ScriptCreation.h"

#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"

namespace
{
ScriptingObject* WrapOrReport(Component* added, const std::string& error, InstanceID gameObjectID)
{
    if (!error.empty())
        LogInfo(error, gameObjectID);

    ScriptingHooks* hooks = GetScriptingHooks();
    // Without scripting hooks the answer is null even if the component was added.
    return added && hooks ? hooks->ObjectToScriptingWrapper(*added) : nullptr;
}

Component* AddComponentOfClass(GameObject& gameObject, ScriptingClass& scriptingClass, std::string& error)
{
    // Needs no check, because the only caller has already obtained the scripting class from the
    // hooks.
    ScriptingHooks& hooks = *GetScriptingHooks();
    if (hooks.IsEngineComponentClass(scriptingClass))
        return AddComponent(gameObject, StringToClassID(hooks.GetScriptingClassName(scriptingClass)), nullptr, &error);

    Object* script = hooks.FindScriptForClass(scriptingClass);
    // An asset is made only when none is found, so a class that has one keeps using it.
    if (!script)
        script = hooks.CreateScriptForClass(scriptingClass);
    return AddComponent(gameObject, ClassID::MonoBehaviour, script, &error);
}
} // namespace

ScriptingObject* AddComponentByClassName(GameObject& gameObject, std::string_view className)
{
    // Taken beforehand: adding runs scripts that may destroy the game object, and the log call
    // still needs its ID.
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    std::string error;
    Component* added = AddComponentByName(gameObject, className, &error);
    return WrapOrReport(added, error, gameObjectID);
}

ScriptingObject* AddComponentByScriptingType(GameObject& gameObject, ScriptingObject* type)
{
    ScriptingHooks* hooks = GetScriptingHooks();
    ScriptingClass* scriptingClass = hooks && type ? hooks->ScriptingClassFromType(*type) : nullptr;
    if (!scriptingClass)
        return nullptr;

    const InstanceID gameObjectID = gameObject.GetInstanceID();
    std::string error;
    Component* added = AddComponentOfClass(gameObject, *scriptingClass, error);
    return WrapOrReport(added, error, gameObjectID);
}
