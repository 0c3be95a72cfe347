#include "Scripting/MonoScriptingHooks.h"

#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingTypes.h"
#include "Scripting/ScriptingWrapper.h"

// Script behaviours arrive with the script assets; until then no behaviour has a script to copy or an order.
void MonoScriptingHooks::CopyScriptReference(Object&, Object&) {}

int MonoScriptingHooks::GetScriptExecutionOrder(Object&)
{
    return 0;
}

ScriptingGCHandle MonoScriptingHooks::ScriptingGCHandleNew(ScriptingObject* wrapper)
{
    return ::ScriptingGCHandleNew(ToMono(wrapper));
}

void MonoScriptingHooks::ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    ::ScriptingGCHandleFree(handle);
}

void MonoScriptingHooks::ScriptingWrapperClearNativePointer(ScriptingObject* wrapper)
{
    SetCachedPtrOfWrapper(ToMono(wrapper), nullptr);
}

ScriptingObject* MonoScriptingHooks::ObjectToScriptingWrapper(Object& object)
{
    return ToScripting(::ObjectToScriptingWrapper(&object));
}

ScriptingClass* MonoScriptingHooks::ScriptingClassFromType(ScriptingObject& type)
{
    return ToScripting(ScriptingTypeRegistry::ClassFromTypeObject(ToMono(&type)));
}

ScriptingClass* MonoScriptingHooks::GetClassOfManagedObject(ScriptingObject& object)
{
    return ToScripting(mono_object_get_class(ToMono(&object)));
}

ScriptingClass* MonoScriptingHooks::GetClassOfEngineClass(ClassID classID)
{
    MonoManager* manager = GetMonoManager();
    return manager != nullptr ? ToScripting(manager->GetScriptingClassByIndex(classID)) : nullptr;
}

std::string MonoScriptingHooks::GetScriptingClassName(ScriptingClass& klass)
{
    return mono_class_get_name(ToMono(&klass));
}

std::string MonoScriptingHooks::GetScriptingClassNamespace(ScriptingClass& klass)
{
    return mono_class_get_namespace(ToMono(&klass));
}

bool MonoScriptingHooks::IsSubclassOf(ScriptingClass& derived, ScriptingClass& base)
{
    return mono_class_is_subclass_of(ToMono(&derived), ToMono(&base), true);
}

bool MonoScriptingHooks::IsEngineComponentClass(ScriptingClass& klass)
{
    MonoManager* manager = GetMonoManager();
    if (manager == nullptr || mono_class_get_image(ToMono(&klass)) != manager->GetEngineImage())
        return false;
    MonoClass* behaviour = manager->GetCommonClasses().GetClass(CommonSlot::MonoBehaviour);
    return behaviour == nullptr || !mono_class_is_subclass_of(ToMono(&klass), behaviour, false);
}
