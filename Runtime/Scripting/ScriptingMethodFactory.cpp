/*
 * Walks a class's method table for the first match by name and flags, leaving base classes to the
 * registry, and wraps a runtime method in a new record that the caller owns.
 */
#include "Scripting/ScriptingMethodFactory.h"

MonoMethod* ScriptingMethodFactory::FindMethod(MonoClass* klass, std::string_view name, int flags) const
{
    // The runtime keeps its position in the iterator, which must start as null. Among overloads
    // that pass the flags, the first one listed wins.
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (name == mono_method_get_name(method) && MethodPassesFlags(method, flags))
            return method;
    }
    return nullptr;
}

std::unique_ptr<ScriptingMethod> ScriptingMethodFactory::Produce(MonoMethod* method) const
{
    auto record = std::make_unique<ScriptingMethod>();
    record->method = method;
    record->isInstance = mono_signature_is_instance(mono_method_signature(method));
    return record;
}
