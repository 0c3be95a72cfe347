/*
 * Copies the native screen handles into a managed array of IntPtr, in the order given, and passes
 * it as the single argument of a static managed method.
 */
#include "Scripting/ScriptingDisplays.h"

#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingInvocation.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

void RecreateManagedDisplays(std::span<const std::uintptr_t> handles)
{
    MonoManager* manager = GetMonoManager();
    MonoClass* klass = manager != nullptr ? manager->FindClassInAllImages("VeltoEngine", "Display") : nullptr;
    // Looking the method up first, with exactly one parameter, lets an assembly without it pass
    // silently instead of reaching Invoke with a null method.
    if (klass == nullptr || mono_class_get_method_from_name(klass, "RecreateDisplays", 1) == nullptr)
        return;
    if (!CheckThreadIsAttached())
        return;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_intptr_class(), handles.size());
    for (std::size_t index = 0; index < handles.size(); ++index)
        mono_array_set(array, std::intptr_t, index, static_cast<std::intptr_t>(handles[index]));
    ScriptingInvocation invocation(klass, "RecreateDisplays");
    invocation.arguments.AddArray(array);
    invocation.Invoke();
}
