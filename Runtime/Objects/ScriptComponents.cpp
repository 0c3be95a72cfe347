/*
 * Answers questions about components' managed classes by asking the connected script runtime,
 * going from component to script to class. A null at one step passes through the next, so a
 * behaviour without a script ends up with no class.
 */
#include "Objects/ScriptComponents.h"

Object* GetScriptOf(const Object& object)
{
    ScriptingHooks* hooks = GetScriptingHooks();
    return hooks && object.IsDerivedFrom(ClassID::MonoBehaviour) ? hooks->GetBehaviourScript(object) : nullptr;
}

ScriptingClass* GetClassOfScript(const Object* script)
{
    ScriptingHooks* hooks = GetScriptingHooks();
    return hooks && script ? hooks->GetScriptClass(*script) : nullptr;
}

std::vector<ScriptingClass*> GetTypesRequiredByScript(const Object* script)
{
    ScriptingClass* scriptClass = GetClassOfScript(script);
    if (!scriptClass)
        return {};

    // A class can only have come from connected hooks, so they are not checked again here.
    std::vector<ScriptingClass*> types = GetScriptingHooks()->GetRequiredComponentTypes(*scriptClass);
    std::erase(types, nullptr);
    return types;
}

bool ScriptingClassDerivesFrom(ScriptingClass* derived, ScriptingClass& base)
{
    return derived && (derived == &base || GetScriptingHooks()->IsSubclassOf(*derived, base));
}

bool ComponentIsOfScriptingClass(const Object& component, ScriptingClass& base)
{
    // Script behaviours share an engine class, so only the script tells them apart. Without a
    // script the class is null and the answer is false.
    ScriptingClass* componentClass = component.IsDerivedFrom(ClassID::MonoBehaviour)
                                         ? GetClassOfScript(GetScriptOf(component))
                                         : GetScriptingHooks()->GetClassOfEngineClass(component.GetClassID());
    return ScriptingClassDerivesFrom(componentClass, base);
}
