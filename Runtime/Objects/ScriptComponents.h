// What the object model asks about the managed classes of components. With no script runtime connected, no component
// has a script or a managed class. Main thread only.
#pragma once

#include "Objects/Object.h"

#include <string_view>
#include <vector>

// The namespace of the engine's managed classes, and the same as it stands before a class name.
inline constexpr std::string_view kEngineNamespacePrefix = "VeltoEngine.";
inline constexpr std::string_view kEngineNamespace =
    kEngineNamespacePrefix.substr(0, kEngineNamespacePrefix.size() - 1);

// Null for anything but a MonoBehaviour that has a script.
Object* GetScriptOf(const Object& object);

// Null for a null script and for one without a managed class.
ScriptingClass* GetClassOfScript(const Object* script);

// The component types that the script's class declares it needs. None is null.
std::vector<ScriptingClass*> GetTypesRequiredByScript(const Object* script);

// Whether `derived` is `base` or a subclass of it. False when it is null.
bool ScriptingClassDerivesFrom(ScriptingClass* derived, ScriptingClass& base);

// Goes by the script's class for a MonoBehaviour, and by the class of the wrapper for an engine component.
bool ComponentIsOfScriptingClass(const Object& component, ScriptingClass& base);
