/*
 * Resolves a managed component or game object to its native game object, looks up one component
 * there and returns its wrapper. Both entry points end in the same lookup and differ only in how
 * they reach the game object.
 */
#include "Bindings/Objects/ComponentShortcuts.h"

#include "Objects/GameObject.h"
#include "Scripting/InternalCall.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
MonoObject* FindShortcut(const GameObject& gameObject, ClassID classID, ShortcutLookup lookup)
{
    Component* found =
        lookup == ShortcutLookup::Exact ? gameObject.GetComponentExact(classID) : gameObject.QueryComponent(classID);
    return ObjectToScriptingWrapper(found);
}
} // namespace

GameObject& ComponentGetGameObjectOrRaise(MonoObject* component)
{
    GameObject* gameObject = GetNativeObjectOrRaise<Component>(component).GetGameObject();
    // A live component may have no game object, so this is tested before the reference is formed.
    if (gameObject == nullptr)
        RaiseVeltoException("The component is not attached to any game object!");
    return *gameObject;
}

MonoObject* GetComponentShortcut(MonoObject* component, ClassID classID, ShortcutLookup lookup)
{
    return FindShortcut(ComponentGetGameObjectOrRaise(component), classID, lookup);
}

MonoObject* GetGameObjectShortcut(MonoObject* gameObject, ClassID classID, ShortcutLookup lookup)
{
    return FindShortcut(GetNativeObjectOrRaise<GameObject>(gameObject), classID, lookup);
}
