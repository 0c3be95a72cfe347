/*
 * Answers questions about a managed method from its runtime signature and attributes, and finds
 * method records by name. The lookups go through the global scripting manager: the type registry
 * turns names into a class and the method registry turns class, name and flags into a record.
 * Without a manager they answer null.
 */
#include "Scripting/ScriptingMethod.h"

#include "Scripting/ScriptingManager.h"

#include <mono/metadata/reflection.h>

namespace
{
MonoClass* ClassOfType(MonoType* type)
{
    return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}
} // namespace

// Each flag can only reject, so kAnyMethod accepts everything, while kStaticMethodsOnly and
// kInstanceMethodsOnly together accept nothing. kInstanceMethodsOnly | kMethodsWithoutParameters
// is 5 and passes an instance method only if it has no parameters.
bool MethodPassesFlags(MonoMethod* method, int flags)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    const bool isInstance = mono_signature_is_instance(signature);
    if ((flags & kStaticMethodsOnly) != 0 && isInstance)
        return false;
    if ((flags & kInstanceMethodsOnly) != 0 && !isInstance)
        return false;
    return (flags & kMethodsWithoutParameters) == 0 || mono_signature_get_param_count(signature) == 0;
}

const char* ScriptingMethod::GetName() const
{
    return mono_method_get_name(method);
}

int ScriptingMethod::GetParameterCount() const
{
    return static_cast<int>(mono_signature_get_param_count(mono_method_signature(method)));
}

MonoClass* ScriptingMethod::GetReturnClass() const
{
    return ClassOfType(mono_signature_get_return_type(mono_method_signature(method)));
}

MonoClass* ScriptingMethod::GetFirstParameterClass() const
{
    // A null iterator starts at the first parameter; a method without parameters yields a null
    // type, which ClassOfType passes on as null.
    void* iterator = nullptr;
    return ClassOfType(mono_signature_get_params(mono_method_signature(method), &iterator));
}

bool ScriptingMethod::HasAttribute(MonoClass* attributeClass) const
{
    // The runtime allocates this attribute info, so it has to be freed once the answer is taken;
    // null means there is nothing to search or free.
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method);
    if (attributes == nullptr)
        return false;
    const bool has = mono_custom_attrs_has_attr(attributes, attributeClass);
    mono_custom_attrs_free(attributes);
    return has;
}

ScriptingMethod* ScriptingMethod::GetOverrideFor(MonoObject* object) const
{
    ScriptingManager* manager = GetScriptingManager();
    if (object == nullptr || manager == nullptr)
        return nullptr;
    // Going through the registry gives the same record that a lookup by name would give for that
    // method, so callers can compare record pointers.
    return manager->GetMethodRegistry().GetMethodFromRuntimeMethod(mono_object_get_virtual_method(object, method));
}

ScriptingMethod* GetScriptingMethodByName(std::string_view nameSpace, std::string_view className,
                                          std::string_view methodName, int flags)
{
    ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    // An unknown class name needs no test here, because the method registry answers null for a
    // null class.
    return GetScriptingMethod(manager->GetTypeRegistry().GetType(nameSpace, className), methodName, flags);
}

ScriptingMethod* GetScriptingMethod(MonoClass* klass, std::string_view methodName, int flags)
{
    ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->GetMethodRegistry().GetMethod(klass, methodName, flags) : nullptr;
}
