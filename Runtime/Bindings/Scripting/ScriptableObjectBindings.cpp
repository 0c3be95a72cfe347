// The internal calls of VeltoEngine.ScriptableObject.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
MonoScript* FindOrCreateScript(MonoClass* klass)
{
    MonoScript* script = FindScriptByClass(klass);
    return script != nullptr ? script : CreateMonoScriptForClass(klass);
}

// The engine makes the managed object first and binds it before its constructor runs; only `new` in a script gets
// here without a native object.
void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    if (self == nullptr || GetCachedPtrFromWrapper(self) != nullptr)
        return;
    MonoClass* klass = mono_object_get_class(self);
    const std::string nameSpace = mono_class_get_namespace(klass);
    const std::string name = mono_class_get_name(klass);
    LogWarning(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                      nameSpace.c_str(), nameSpace.empty() ? "" : ".", name.c_str(), name.c_str()));
    MonoScript* script = FindOrCreateScript(klass);
    if (script == nullptr)
        return;
    auto* behaviour = CreateObject<MonoBehaviour>();
    behaviour->ResetFromContext();
    behaviour->SetScript(PPtr<MonoScript>(script), self);
    behaviour->OnLoaded(LoadMode::CreatedFromCode);
}

const InternalCallTable kScriptableObjectCalls("VeltoEngine.ScriptableObject",
                                               {
                                                   INTERNAL_CALL("Internal_CreateScriptableObject",
                                                                 ScriptableObject_Internal_CreateScriptableObject),
                                               });
} // namespace
