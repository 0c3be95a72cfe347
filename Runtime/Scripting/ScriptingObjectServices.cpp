/*
 * Serves scripts that destroy, search for and select engine objects, and builds the managed arrays
 * they get back. A managed class is first reduced to the nearest engine class, which narrows the
 * candidates; where that is too coarse, as for script classes that share MonoBehaviour, the class
 * of the wrapper decides. GetOrCreateHandleHeldObject stands apart and keeps one managed object
 * behind a GC handle slot.
 */
#include "Scripting/ScriptingObjectServices.h"

#include "Core/Log/Log.h"
#include "Objects/Behaviour.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transform.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptingTypeRegistry.h"
#include "Scripting/ScriptingWrapper.h"

#include <algorithm>

namespace
{
constexpr std::string_view kEngineNamespace = "VeltoEngine";

void DisableBehaviours(GameObject& gameObject)
{
    for (std::size_t index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        if (auto* behaviour = ObjectCast<Behaviour>(gameObject.GetComponentPtrAtIndex(index)))
            behaviour->SetEnabled(false);
    }
}

// Disables a behaviour itself, or the behaviours on a game object and its direct children. Other
// objects, such as a component that is no behaviour, are left as they are.
void StopAtOnce(Object& object)
{
    if (auto* behaviour = ObjectCast<Behaviour>(&object))
    {
        behaviour->SetEnabled(false);
        return;
    }
    auto* gameObject = ObjectCast<GameObject>(&object);
    if (gameObject == nullptr)
        return;
    DisableBehaviours(*gameObject);
    // One level down only.
    if (const Transform* transform = gameObject->GetTransform())
    {
        for (std::size_t index = 0; index < transform->GetChildCount(); ++index)
        {
            if (const Transform* child = transform->GetChild(index))
                DisableBehaviours(*child->GetGameObject());
        }
    }
}

// Persistent objects are out. A game object must be active, and a component needs an active owner.
// Objects that are neither, as well as non-persistent scriptable objects, count as in the scene.
bool IsInScene(const Object& object)
{
    if (object.IsPersistent())
        return false;
    if (const auto* gameObject = ObjectCast<GameObject>(&object))
        return gameObject->IsActive();
    if (const auto* component = ObjectCast<Component>(&object))
    {
        // A scriptable object is an asset of its own that has no game object.
        if (const auto* behaviour = ObjectCast<MonoBehaviour>(component);
            behaviour != nullptr && behaviour->GetScriptType() == ScriptType::ScriptableObject)
            return true;
        const GameObject* owner = component->GetGameObject();
        return owner != nullptr && owner->IsActive();
    }
    return true;
}

// The false argument leaves interfaces out of the test, so only the class itself and its
// subclasses match.
bool IsOfClass(MonoObject* wrapper, MonoClass* klass)
{
    MonoClass* wrapperClass = mono_object_get_class(wrapper);
    return wrapperClass == klass || mono_class_is_subclass_of(wrapperClass, klass, false);
}
} // namespace

// Climbs from the class towards its bases until an engine class is found. A script class Door
// outside the engine's namespace is skipped even if an engine class has that name; its base
// VeltoEngine.MonoBehaviour then gives ClassID::MonoBehaviour. A null class gives
// ClassID::Undefined.
ClassID GetNativeClassIDForScriptingClass(MonoClass* klass)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (kEngineNamespace != mono_class_get_namespace(klass))
            continue;
        const std::string_view name = mono_class_get_name(klass);
        // Scriptable objects are MonoBehaviour objects on the native side, so their managed base
        // is looked up under that name.
        const ClassID classID = StringToClassID(name == "ScriptableObject" ? "MonoBehaviour" : name);
        if (classID != ClassID::Undefined)
            return classID;
    }
    return ClassID::Undefined;
}

void DestroyObjectFromScript(MonoObject* wrapper, float delay)
{
    if (!IsPlayingFlagSet())
    {
        LogError("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                 "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = ResolveWrapperToObject(wrapper);
    if (object == nullptr)
        return;
    // Only a destroy without delay disables the behaviours here; with a delay of 2 they are left
    // enabled when the destruction is scheduled.
    if (delay <= 0.0f)
        StopAtOnce(*object);
    DestroyObjectDelayed(object, delay);
}

MonoArray* FindAllObjectsOfType(MonoObject* type, ObjectSearch search)
{
    MonoClass* klass = ScriptingTypeRegistry::ClassFromTypeObject(type);
    if (klass == nullptr)
    {
        LogError("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const ClassID classID = GetNativeClassIDForScriptingClass(klass);
    if (classID == ClassID::Undefined)
    {
        LogError(std::string("FindAllObjectsOfType: The type has to be derived from VeltoEngine.Object. Type is ") +
                 mono_class_get_name(klass) + ".");
        return nullptr;
    }

    // The search works on IDs and resolves each one in the loop, where an ID that yields no object
    // is skipped.
    std::vector<InstanceID> instanceIDs;
    FindObjectIDsOfClass(classID, &instanceIDs, true);
    // Every wrapper is pinned by its object, so the list may hold them.
    std::vector<MonoObject*> found;
    found.reserve(instanceIDs.size());
    // The search checks the managed class where one engine class stands for several managed ones.
    const bool checksManagedClass =
        ClassDerivesFrom(classID, ClassID::MonoBehaviour) || ClassDerivesFrom(classID, ClassID::Cubemap);
    for (const InstanceID instanceID : instanceIDs)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (object == nullptr)
            continue;
        // One bit of the DontSave mask is enough to leave an object out of a search other than
        // ObjectSearch::Everything.
        const bool isDontSave =
            (static_cast<std::uint32_t>(object->GetHideFlags()) & static_cast<std::uint32_t>(HideFlags::DontSave)) != 0;
        if (search != ObjectSearch::Everything && (isDontSave || !IsInScene(*object)))
            continue;
        MonoObject* wrapper = ObjectToScriptingWrapper(object);
        // A search for Door gets the IDs of all script behaviours, because they share an engine
        // class; this test drops those whose wrapper is not a Door. For other engine classes the
        // ID search has already settled it.
        if (wrapper != nullptr && (!checksManagedClass || IsOfClass(wrapper, klass)))
            found.push_back(wrapper);
    }

    // Made after filtering, so its length is exact and no element stays null. An empty result
    // gives an array of length 0, while null is kept for a bad type.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, found.size());
    for (std::size_t index = 0; index < found.size(); ++index)
        mono_array_setref(array, index, found[index]);
    return array;
}

// The slot's address is stored in the managed object, so the slot must not move or go away while
// that object can still use it. No constructor is run on the object.
MonoObject* GetOrCreateHandleHeldObject(std::uint32_t& handleSlot, MonoClass* klass)
{
    if (MonoObject* held = ScriptingGCHandleGetTarget(handleSlot))
        return held;
    // The handle no longer has a target, so it is released before the slot is reused. The zero
    // makes sure that a failed allocation leaves no freed handle behind.
    ScriptingGCHandleFree(handleSlot);
    handleSlot = 0;
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (object == nullptr)
        return nullptr;
    handleSlot = ScriptingGCHandleNew(object);
    void* iterator = nullptr;
    if (MonoClassField* first = mono_class_get_fields(klass, &iterator))
    {
        // The runtime copies the value from the address it is given, so `&address` stores the
        // slot's address in the field. This relies on the class's first field being pointer-sized.
        std::uint32_t* address = &handleSlot;
        mono_field_set_value(object, first, &address);
    }
    return object;
}

namespace
{
// The engine class is compared first because it is cheap and settles most cases; the wrapper is
// fetched only for MonoBehaviour and classes derived from it.
bool IsOfScriptingClass(Object& object, ClassID classID, MonoClass* klass)
{
    if (!object.IsDerivedFrom(classID))
        return false;
    // Script objects and engine classes that stand for several managed ones are told apart by their wrappers.
    if (classID == ClassID::Object || !ClassDerivesFrom(classID, ClassID::MonoBehaviour))
        return true;
    MonoObject* wrapper = ObjectToScriptingWrapper(&object);
    return wrapper != nullptr && IsOfClass(wrapper, klass);
}
} // namespace

// The object itself takes precedence over its components. Given a game object and a script class,
// it returns the first component in order whose wrapper is of that class, or null when none is; a
// null class also gives null.
Object* SelectObjectOfScriptingClass(Object& object, MonoClass* klass)
{
    const ClassID classID = GetNativeClassIDForScriptingClass(klass);
    if (classID == ClassID::Undefined)
        return nullptr;
    if (IsOfScriptingClass(object, classID, klass))
        return &object;
    auto* gameObject = ObjectCast<GameObject>(&object);
    if (gameObject == nullptr)
        return nullptr;
    for (std::size_t index = 0; index < gameObject->GetComponentCount(); ++index)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(index);
        if (component != nullptr && IsOfScriptingClass(*component, classID, klass))
            return component;
    }
    return nullptr;
}

// Objects without a wrapper are dropped rather than left as null elements, so positions may shift:
// three objects of which the second has no wrapper give an array of length 2, with the third
// object at index 1.
MonoArray* CreateWrapperArray(MonoClass* elementClass, const std::vector<Object*>& objects)
{
    // Every wrapper is pinned by its object, so the list may hold them.
    std::vector<MonoObject*> wrappers;
    wrappers.reserve(objects.size());
    for (Object* object : objects)
    {
        if (MonoObject* wrapper = ObjectToScriptingWrapper(object))
            wrappers.push_back(wrapper);
    }
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, wrappers.size());
    for (std::size_t index = 0; index < wrappers.size(); ++index)
        mono_array_setref(array, index, wrappers[index]);
    return array;
}
