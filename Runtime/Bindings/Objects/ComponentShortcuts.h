// What the shortcut properties of VeltoEngine.Component and VeltoEngine.GameObject (camera, audio, collider and the
// others) share: each answers the wrapper of one component of the game object, of exactly the class or of the class
// or one derived from it, or null. The areas that own the classes define the internal calls over these.
#pragma once

#include "Objects/ClassID.h"

#include "Scripting/ScriptingTypes.h"

class GameObject;

enum class ShortcutLookup
{
    Exact,
    Derived,
};

// Raises NullReferenceException for a dead component and VeltoException for one without a game object.
GameObject& ComponentGetGameObjectOrRaise(MonoObject* component);

MonoObject* GetComponentShortcut(MonoObject* component, ClassID classID, ShortcutLookup lookup);
// Raises NullReferenceException for a dead game object.
MonoObject* GetGameObjectShortcut(MonoObject* gameObject, ClassID classID, ShortcutLookup lookup);
