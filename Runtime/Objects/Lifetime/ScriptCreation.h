// Adding components on behalf of scripts. Both calls answer the new component's managed wrapper, or log why nothing
// was added and answer null. Main thread only.
#pragma once

#include "Objects/ScriptingHooks.h"

#include <string_view>

class GameObject;

ScriptingObject* AddComponentByClassName(GameObject& gameObject, std::string_view className);

// `type` is a managed System.Type: an engine component's class or a script's, whose asset is made if need be.
ScriptingObject* AddComponentByScriptingType(GameObject& gameObject, ScriptingObject* type);
