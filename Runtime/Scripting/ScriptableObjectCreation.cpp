/*
 * Finds or makes the script for a managed class, and ties an existing managed object to a new
 * native behaviour through that script. A script is accepted only when it is of the
 * ScriptableObject kind and has a class; each refusal logs its own reason and gives null, which
 * ends the binding.
 */
#include "Scripting/ScriptableObjectCreation.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingWrapper.h"

MonoScript* FindScriptForScriptableObject(MonoClass* klass)
{
    if (klass == nullptr)
    {
        LogError("Instance couldn't be created because type was null.");
        return nullptr;
    }
    const char* name = mono_class_get_name(klass);
    MonoScript* script = FindScriptByClass(klass);
    if (script == nullptr)
        script = CreateMonoScriptForClass(klass);
    if (script == nullptr)
    {
        LogError(Format("Instance of %s couldn't be created because there is no script with that name.", name));
        return nullptr;
    }
    if (script->GetScriptType() != ScriptType::ScriptableObject)
    {
        LogError(Format("Instance of %s couldn't be created. The the script class needs to derive from "
                        "ScriptableObject.",
                        name));
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        LogError(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", name));
        return nullptr;
    }
    return script;
}

void CreateScriptableObjectFromNew(MonoObject* managed)
{
    // An instance ID in the wrapper means a native object exists, so a second call for the same
    // object changes nothing.
    if (managed == nullptr || GetInstanceIDFromWrapper(managed) != kNoInstanceID)
        return;
    MonoClass* klass = mono_object_get_class(managed);
    const std::string nameSpace = mono_class_get_namespace(klass);
    const std::string name = mono_class_get_name(klass);
    // For class Item in namespace Game the text starts with "Game.Item" and ends with "new Item";
    // without a namespace the dot is dropped too.
    LogWarning(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                      nameSpace.c_str(), nameSpace.empty() ? "" : ".", name.c_str(), name.c_str()));
    MonoScript* script = FindScriptForScriptableObject(klass);
    if (script == nullptr)
        return;
    auto* behaviour = CreateObject<MonoBehaviour>();
    // Script and managed object are set before the readying steps, so those steps find both in
    // place.
    behaviour->SetScript(PPtr<MonoScript>(script), managed);
    InitializeCreatedScriptObject(*behaviour);
}

void InitializeCreatedScriptObject(Object& object)
{
    object.ResetDefaults();
    object.ResetFromContext();
    object.OnLoaded(LoadMode::CreatedFromCode);
}
