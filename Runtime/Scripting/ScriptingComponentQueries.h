// A game object's components as scripts ask for them: by managed type, by the name of an engine or script class, and
// the tags that scripts name. A managed type stands for its engine class when it is the managed class of one, and
// otherwise for script behaviours whose instances are of that class, a subclass or an implementation. Transform,
// Camera and Animation match only themselves; other engine classes match their subclasses too. A script behaviour
// without an instance matches nothing. None of these runs script code. Main thread only.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <cstdint>
#include <string_view>

class GameObject;

// The first match's wrapper, on an active game object or not; null for none and for a null type.
MonoObject* GetComponentByScriptingType(const GameObject& gameObject, MonoObject* type);

// The matches in component order, then, when `recursive`, those of the children in child order, depth first. Unless
// `includeInactive`, a game object that is inactive in the hierarchy adds nothing. The array's elements are of the
// searched type when `typedArray`, otherwise Components.
MonoArray* GetComponentsByScriptingType(const GameObject& gameObject, MonoObject* type, bool typedArray, bool recursive,
                                        bool includeInactive);

// The first component of the engine component class of that name or derived from it; else the first script behaviour
// whose instance is of the script class of that name or derived from it. Null for neither.
MonoObject* GetComponentByTypeName(const GameObject& gameObject, std::string_view name);

// The number of a tag name; raises VeltoException for a name that is no tag.
std::uint16_t TagStringToIndex(MonoString* name);
