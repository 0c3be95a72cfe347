/*
 * Answers lookups from a map and asks the provider only about names not seen since the map was
 * last cleared.
 */
#include "Scripting/ScriptingTypeRegistry.h"

MonoClass* ScriptingTypeRegistry::GetType(std::string_view nameSpace, std::string_view name)
{
    const auto key = std::make_pair(nameSpace, name);
    if (const auto found = m_Types.find(key); found != m_Types.end())
        return found->second;
    MonoClass* klass = m_Provider.FindClassInAllImages(nameSpace, name);
    // Owned copies are made only on this path, because the entry outlives the caller's text.
    m_Types.emplace(std::make_pair(std::string(nameSpace), std::string(name)), klass);
    return klass;
}

MonoClass* ScriptingTypeRegistry::ClassFromTypeObject(MonoObject* type)
{
    if (type == nullptr)
        return nullptr;
    return mono_class_from_mono_type(mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(type)));
}
