// The internal calls of VeltoEngine.GameObject.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/GameObjectQueries.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/ScriptCreation.h"
#include "Objects/Managers/Tags.h"
#include "Objects/Transform.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingComponentQueries.h"
#include "Scripting/ScriptingMessages.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

#include <vector>

namespace
{
// Every instance call below resolves its object through this, so a wrapper without a live game
// object raises before any other work is done.
GameObject& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<GameObject>(self);
}

void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    // The copy is held in a local because c_str() points into it and must stay valid during the
    // creation call. A null name is passed on as nullptr and so stays distinct from an empty one.
    const std::string text = ScriptingStringToStdString(name);
    GameObject& gameObject = CreateGameObjectWithTransform(name != nullptr ? text.c_str() : nullptr);
    // The managed object already exists, since its constructor made this call. The new native
    // object is therefore tied to self and not given a second wrapper.
    AttachScriptingWrapper(self, gameObject);
}

MonoObject* GameObject_GetComponent(MonoObject* self, MonoObject* type)
{
    return GetComponentByScriptingType(Self(self), type);
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* name)
{
    return GetComponentByTypeName(Self(self), ScriptingStringToStdString(name));
}

MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoObject* type, bool typedArray, bool recursive,
                                            bool includeInactive)
{
    // The three flags come straight from the managed caller; Component's version of this call
    // fixes them to true, false and true.
    return GetComponentsByScriptingType(Self(self), type, typedArray, recursive, includeInactive);
}

bool GameObject_get_isStatic(MonoObject* self)
{
    // The result is unused: the call is made only so that a dead object raises. A live one is
    // reported as not static, and get_isStaticBatchable shares this function.
    Self(self);
    return false;
}

void GameObject_set_isStatic(MonoObject* self, bool /*value*/)
{
    // The value is dropped, so get_isStatic still answers false after a set to true.
    Self(self);
}

MonoObject* GameObject_get_transform(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetComponentExact(ClassID::Transform));
}

// The classes of these components are none of this engine's.
MonoObject* GameObject_ComponentOfAbsentClass(MonoObject* self)
{
    // A dead object must still raise here, as it does for the other component properties, before a
    // live one gets null.
    Self(self);
    return nullptr;
}

int GameObject_get_layer(MonoObject* self)
{
    return static_cast<int>(Self(self).GetLayer());
}

void GameObject_set_layer(MonoObject* self, int layer)
{
    // The cast reinterprets a negative layer as a large unsigned number: -1 reaches SetLayer as
    // 4294967295.
    Self(self).SetLayer(static_cast<std::uint32_t>(layer));
}

bool GameObject_get_active(MonoObject* self)
{
    // Serves both get_active and get_activeInHierarchy. The object's own flag is a separate
    // question, answered by get_activeSelf through IsSelfActive.
    return Self(self).IsActive();
}

void GameObject_SetActive(MonoObject* self, bool active)
{
    // The object is resolved before the branch, so a dead one raises whichever value was passed.
    // The managed names set_active and SetActive both lead here.
    GameObject& gameObject = Self(self);
    if (active)
        gameObject.Activate();
    else
        gameObject.Deactivate();
}

bool GameObject_get_activeSelf(MonoObject* self)
{
    return Self(self).IsSelfActive();
}

void GameObject_SetActiveRecursively(MonoObject* self, bool active)
{
    Self(self).SetActiveRecursively(active);
}

MonoString* GameObject_get_tag(MonoObject* self)
{
    const std::string& name = TagNumberToString(Self(self).GetTag());
    // A tag number with no name comes back as an empty string. That raises, so managed code does
    // not receive an empty tag.
    if (name.empty())
        RaiseVeltoException("GameObject has undefined tag!");
    return ScriptingStringNew(name);
}

void GameObject_set_tag(MonoObject* self, MonoString* name)
{
    // The object is resolved on its own line first, so a dead object raises before the tag name is
    // looked up. CompareTag keeps the same order.
    GameObject& gameObject = Self(self);
    gameObject.SetTag(TagStringToIndex(name));
}

bool GameObject_CompareTag(MonoObject* self, MonoString* name)
{
    const GameObject& gameObject = Self(self);
    // Tags are compared as numbers: the name is turned into its index once and the object's own
    // tag is never turned into text.
    return TagStringToIndex(name) == gameObject.GetTag();
}

MonoObject* GameObject_FindGameObjectWithTag(MonoString* name)
{
    // With no match, the null is passed through the wrapper conversion and is not tested here.
    return ObjectToScriptingWrapper(FindGameObjectWithTag(TagStringToIndex(name)));
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* name)
{
    std::vector<GameObject*> found;
    // The matches are collected first because a Mono array has a fixed length, which must be known
    // when it is created.
    FindGameObjectsWithTag(TagStringToIndex(name), found);
    // The element class is GameObject, so managed code gets a typed array. With no match it has
    // length 0 and is not null.
    MonoArray* array = mono_array_new(mono_domain_get(),
                                      GetMonoManager()->GetScriptingClassByIndex(ClassID::GameObject), found.size());
    // References must be stored through mono_array_setref, which applies the write barrier the
    // garbage collector needs; a plain store into the element would bypass it.
    for (std::size_t index = 0; index < found.size(); ++index)
        mono_array_setref(array, index, ObjectToScriptingWrapper(found[index]));
    return array;
}

void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int /*options*/)
{
    // As with the other two message calls below, options is accepted to fit the managed signature
    // and then ignored.
    SendMessageUpwardsFromGameObject(Self(self), ScriptingStringToStdString(methodName), value);
}

void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int /*options*/)
{
    SendMessageToGameObject(Self(self), ScriptingStringToStdString(methodName), value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int /*options*/)
{
    BroadcastMessageToHierarchy(Self(self), ScriptingStringToStdString(methodName), value);
}

MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className)
{
    // The component class is given by name here and by a managed type object in the next call.
    // Both convert the result back to a Mono object with ToMono.
    return ToMono(AddComponentByClassName(Self(self), ScriptingStringToStdString(className)));
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoObject* type)
{
    return ToMono(AddComponentByScriptingType(Self(self), ToScripting(type)));
}

void GameObject_PlayAnimation(MonoObject* self, MonoObject* /*clip*/)
{
    // Resolved only for its check: a dead object raises and logs nothing, while a live one gets
    // the error message and no animation is touched. StopAnimation works the same way.
    Self(self);
    LogError("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

void GameObject_StopAnimation(MonoObject* self)
{
    Self(self);
    LogError("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

MonoObject* GameObject_Find(MonoString* name)
{
    Transform* found = FindActiveTransformWithPath(ScriptingStringToStdString(name));
    // The null test is needed here, unlike in FindGameObjectWithTag, because the search yields a
    // transform that must be dereferenced to reach its game object.
    return found != nullptr ? ObjectToScriptingWrapper(found->GetGameObject()) : nullptr;
}

// Several managed names share one function: get_active with get_activeInHierarchy, set_active with
// SetActive, get_isStatic with get_isStaticBatchable, and five component properties with
// GameObject_ComponentOfAbsentClass. A change to one of these functions changes every name bound
// to it.
const InternalCallTable kGameObjectCalls(
    "VeltoEngine.GameObject",
    {
        INTERNAL_CALL("Internal_CreateGameObject", GameObject_Internal_CreateGameObject),
        INTERNAL_CALL("GetComponent", GameObject_GetComponent),
        INTERNAL_CALL("GetComponentByName", GameObject_GetComponentByName),
        INTERNAL_CALL("GetComponentsInternal", GameObject_GetComponentsInternal),
        INTERNAL_CALL("get_isStatic", GameObject_get_isStatic),
        INTERNAL_CALL("set_isStatic", GameObject_set_isStatic),
        INTERNAL_CALL("get_isStaticBatchable", GameObject_get_isStatic),
        INTERNAL_CALL("get_transform", GameObject_get_transform),
        INTERNAL_CALL("get_constantForce", GameObject_ComponentOfAbsentClass),
        INTERNAL_CALL("get_networkView", GameObject_ComponentOfAbsentClass),
        INTERNAL_CALL("get_guiTexture", GameObject_ComponentOfAbsentClass),
        INTERNAL_CALL("get_hingeJoint", GameObject_ComponentOfAbsentClass),
        INTERNAL_CALL("get_particleEmitter", GameObject_ComponentOfAbsentClass),
        INTERNAL_CALL("get_layer", GameObject_get_layer),
        INTERNAL_CALL("set_layer", GameObject_set_layer),
        INTERNAL_CALL("get_active", GameObject_get_active),
        INTERNAL_CALL("set_active", GameObject_SetActive),
        INTERNAL_CALL("SetActive", GameObject_SetActive),
        INTERNAL_CALL("get_activeSelf", GameObject_get_activeSelf),
        INTERNAL_CALL("get_activeInHierarchy", GameObject_get_active),
        INTERNAL_CALL("SetActiveRecursively", GameObject_SetActiveRecursively),
        INTERNAL_CALL("get_tag", GameObject_get_tag),
        INTERNAL_CALL("set_tag", GameObject_set_tag),
        INTERNAL_CALL("CompareTag", GameObject_CompareTag),
        INTERNAL_CALL("FindGameObjectWithTag", GameObject_FindGameObjectWithTag),
        INTERNAL_CALL("FindGameObjectsWithTag", GameObject_FindGameObjectsWithTag),
        INTERNAL_CALL("SendMessageUpwards", GameObject_SendMessageUpwards),
        INTERNAL_CALL("SendMessage", GameObject_SendMessage),
        INTERNAL_CALL("BroadcastMessage", GameObject_BroadcastMessage),
        INTERNAL_CALL("AddComponent", GameObject_AddComponent),
        INTERNAL_CALL("Internal_AddComponentWithType", GameObject_Internal_AddComponentWithType),
        INTERNAL_CALL("PlayAnimation", GameObject_PlayAnimation),
        INTERNAL_CALL("StopAnimation", GameObject_StopAnimation),
        INTERNAL_CALL("Find", GameObject_Find),
    });
} // namespace
