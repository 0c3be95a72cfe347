// The internal calls behind the rigidbody, animation, audio, GUI and collider properties of VeltoEngine.Component and
// VeltoEngine.GameObject.
#include "Bindings/InternalCallTable.h"
#include "Objects/GameObject.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Two failures are told apart: GetNativeObjectOrRaise deals with a component that has no native
// object, and the test below deals with a live component that has no game object. Callers get a
// reference and need no test of their own.
GameObject& GameObjectOfComponentOrRaise(MonoObject* self)
{
    GameObject* gameObject = GetNativeObjectOrRaise<Component>(self).GetGameObject();
    if (gameObject == nullptr)
        RaiseVeltoException("The component is not attached to any game object!");
    return *gameObject;
}

// Accepts only a component whose class is exactly classID. When none is found, the null result is
// passed on to the wrapper conversion and nothing is raised here.
MonoObject* Exact(const GameObject& gameObject, ClassID classID)
{
    return ObjectToScriptingWrapper(gameObject.GetComponentExact(classID));
}

// Goes through QueryComponent, which also accepts classes derived from classID. This matters for a
// base class such as Collider, where an exact lookup would miss the concrete kinds.
MonoObject* Derived(const GameObject& gameObject, ClassID classID)
{
    return ObjectToScriptingWrapper(gameObject.QueryComponent(classID));
}

MonoObject* Component_get_rigidbody(MonoObject* self)
{
    return Derived(GameObjectOfComponentOrRaise(self), ClassID::Rigidbody);
}

MonoObject* Component_get_animation(MonoObject* self)
{
    // Animation is the one shortcut here that uses the exact lookup, both on a component and on a
    // game object.
    return Exact(GameObjectOfComponentOrRaise(self), ClassID::Animation);
}

MonoObject* Component_get_audio(MonoObject* self)
{
    return Derived(GameObjectOfComponentOrRaise(self), ClassID::AudioSource);
}

MonoObject* Component_get_guiText(MonoObject* self)
{
    return Derived(GameObjectOfComponentOrRaise(self), ClassID::GUIText);
}

MonoObject* Component_get_collider(MonoObject* self)
{
    // The class asked for is the general Collider, so the caller receives whichever kind of
    // collider the game object carries.
    return Derived(GameObjectOfComponentOrRaise(self), ClassID::Collider);
}

MonoObject* GameObject_get_rigidbody(MonoObject* self)
{
    // The game object versions resolve self directly, so the "not attached" exception cannot arise
    // here. A self without a native game object raises in GetNativeObjectOrRaise.
    return Derived(GetNativeObjectOrRaise<GameObject>(self), ClassID::Rigidbody);
}

MonoObject* GameObject_get_animation(MonoObject* self)
{
    return Exact(GetNativeObjectOrRaise<GameObject>(self), ClassID::Animation);
}

MonoObject* GameObject_get_audio(MonoObject* self)
{
    return Derived(GetNativeObjectOrRaise<GameObject>(self), ClassID::AudioSource);
}

MonoObject* GameObject_get_guiText(MonoObject* self)
{
    return Derived(GetNativeObjectOrRaise<GameObject>(self), ClassID::GUIText);
}

MonoObject* GameObject_get_guiElement(MonoObject* self)
{
    // This lookup asks for the general GUIElement, while get_guiText asks for GUIText. Only the
    // GameObject table registers it; the Component table below has no such entry.
    return Derived(GetNativeObjectOrRaise<GameObject>(self), ClassID::GUIElement);
}

MonoObject* GameObject_get_collider(MonoObject* self)
{
    return Derived(GetNativeObjectOrRaise<GameObject>(self), ClassID::Collider);
}

// The managed class name becomes part of each full name, as in "VeltoEngine.Component::get_audio".
// That is why the two classes need separate tables although their method names largely agree.
const InternalCallTable kComponentShortcutCalls("VeltoEngine.Component",
                                                {
                                                    INTERNAL_CALL("get_rigidbody", Component_get_rigidbody),
                                                    INTERNAL_CALL("get_animation", Component_get_animation),
                                                    INTERNAL_CALL("get_audio", Component_get_audio),
                                                    INTERNAL_CALL("get_guiText", Component_get_guiText),
                                                    INTERNAL_CALL("get_collider", Component_get_collider),
                                                });

const InternalCallTable kGameObjectShortcutCalls("VeltoEngine.GameObject",
                                                 {
                                                     INTERNAL_CALL("get_rigidbody", GameObject_get_rigidbody),
                                                     INTERNAL_CALL("get_animation", GameObject_get_animation),
                                                     INTERNAL_CALL("get_audio", GameObject_get_audio),
                                                     INTERNAL_CALL("get_guiText", GameObject_get_guiText),
                                                     INTERNAL_CALL("get_guiElement", GameObject_get_guiElement),
                                                     INTERNAL_CALL("get_collider", GameObject_get_collider),
                                                 });
} // namespace
