/*
 * Turns a managed type or a name into something components can be tested against, then walks a
 * game object's components, and its children if asked, in order. A search by type goes through a
 * key that holds either an engine class ID or a managed class, and Matches picks the test from
 * whichever is set. Engine matches are returned through their wrappers; a search by script class
 * name returns the managed instance itself.
 */
#include "Scripting/ScriptingComponentQueries.h"

#include "Objects/ClassRegistry.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/Tags.h"
#include "Objects/ScriptComponents.h"
#include "Objects/Transform.h"
#include "Scripting/InternalCall.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingTypeRegistry.h"
#include "Scripting/ScriptingWrapper.h"

#include <vector>

namespace
{
// An engine class, or else a managed class that script instances must be of.
struct ComponentSearchKey
{
    ClassID classID = ClassID::Undefined;
    MonoClass* scriptClass = nullptr;

    // False for a key made from a null type; both searches by type test this before they match
    // anything.
    explicit operator bool() const { return classID != ClassID::Undefined || scriptClass != nullptr; }
};

ComponentSearchKey MakeSearchKey(MonoClass* klass)
{
    ComponentSearchKey key;
    if (klass == nullptr)
        return key;
    const MonoManager* manager = GetMonoManager();
    // A class that the manager maps to an engine class is searched by ID. Any other class, such as
    // a script class or an interface, is kept as a managed class, and so is every class while
    // there is no manager.
    key.classID = manager != nullptr ? manager->ScriptingClassToClassID(klass) : ClassID::Undefined;
    if (key.classID == ClassID::Undefined)
        key.scriptClass = klass;
    return key;
}

bool MatchesOnlyItsOwnClass(ClassID classID)
{
    return classID == ClassID::Transform || classID == ClassID::Camera || classID == ClassID::Animation;
}

bool IsInstanceOf(const Component& component, MonoClass* klass)
{
    // An engine component may have a managed wrapper as well, so the class ID is tested too: only
    // script behaviours count here.
    ScriptingObject* instance = component.GetScriptingObject();
    if (component.GetClassID() != ClassID::MonoBehaviour || instance == nullptr)
        return false;
    MonoClass* instanceClass = mono_object_get_class(ToMono(instance));
    // The last argument makes the runtime look at interfaces too, so a search for an interface
    // finds the behaviours that implement it.
    return instanceClass == klass || mono_class_is_subclass_of(instanceClass, klass, true);
}

bool Matches(const Component& component, const ComponentSearchKey& key)
{
    if (key.scriptClass != nullptr)
        return IsInstanceOf(component, key.scriptClass);
    if (MatchesOnlyItsOwnClass(key.classID))
        return component.GetClassID() == key.classID;
    return component.IsDerivedFrom(key.classID);
}

// Appends to `found` and calls itself for each child, so the order is parent before children: a
// root with children B and D, where B has a child C, gives root, B, C, D.
void CollectMatches(const GameObject& gameObject, const ComponentSearchKey& key, bool recursive, bool includeInactive,
                    std::vector<Component*>& found)
{
    // Returning here also skips the children, which cannot be active in the hierarchy below an
    // inactive parent.
    if (!includeInactive && !gameObject.IsActive())
        return;
    for (std::size_t index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(index);
        if (component != nullptr && Matches(*component, key))
            found.push_back(component);
    }
    // Without recursion the transform stays null, which keeps the loop below from running.
    const Transform* transform = recursive ? gameObject.GetTransform() : nullptr;
    for (std::size_t index = 0; transform != nullptr && index < transform->GetChildCount(); ++index)
    {
        const Transform* child = transform->GetChild(index);
        if (child != nullptr && child->GetGameObject() != nullptr)
            CollectMatches(*child->GetGameObject(), key, recursive, includeInactive, found);
    }
}

MonoClass* GetComponentClass()
{
    const MonoManager* manager = GetMonoManager();
    return manager != nullptr ? manager->GetScriptingClassByIndex(ClassID::Component) : nullptr;
}
} // namespace

MonoObject* GetComponentByScriptingType(const GameObject& gameObject, MonoObject* type)
{
    const ComponentSearchKey key = MakeSearchKey(ScriptingTypeRegistry::ClassFromTypeObject(type));
    // An empty key ends the loop before the first component, so a null type gives null.
    for (std::size_t index = 0; key && index < gameObject.GetComponentCount(); ++index)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(index);
        if (component != nullptr && Matches(*component, key))
            return ObjectToScriptingWrapper(component);
    }
    return nullptr;
}

MonoArray* GetComponentsByScriptingType(const GameObject& gameObject, MonoObject* type, bool typedArray, bool recursive,
                                        bool includeInactive)
{
    MonoClass* klass = ScriptingTypeRegistry::ClassFromTypeObject(type);
    const ComponentSearchKey key = MakeSearchKey(klass);
    std::vector<Component*> found;
    if (key)
        CollectMatches(gameObject, key, recursive, includeInactive, found);

    // Making wrappers runs no script code, so the components found are all still there.
    std::vector<MonoObject*> wrappers;
    wrappers.reserve(found.size());
    for (Component* component : found)
    {
        // A component that yields no wrapper is left out, so the array is sized by the wrappers
        // and has no null gaps.
        if (MonoObject* wrapper = ObjectToScriptingWrapper(component))
            wrappers.push_back(wrapper);
    }
    // An untyped result, or one for a null type, is an array of Component. A null type therefore
    // gives an empty array, and null comes back only when the Component class itself cannot be
    // had.
    MonoClass* elementClass = typedArray && klass != nullptr ? klass : GetComponentClass();
    if (elementClass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, wrappers.size());
    // References are stored through the runtime's own setter, which tells the collector about the
    // write; a plain store would bypass that.
    for (std::size_t index = 0; index < wrappers.size(); ++index)
        mono_array_setref(array, index, wrappers[index]);
    return array;
}

MonoObject* GetComponentByTypeName(const GameObject& gameObject, std::string_view name)
{
    const ClassID classID = StringToClassID(name);
    // An engine class that is no component does not end the search, so a script of the same name
    // can still be found. A component class does end it, even when the game object has none.
    if (classID != ClassID::Undefined && ClassDerivesFrom(classID, ClassID::Component))
        return ObjectToScriptingWrapper(gameObject.QueryComponent(classID));

    ScriptingHooks* hooks = GetScriptingHooks();
    Object* script = hooks != nullptr ? hooks->FindScriptByClassName(name) : nullptr;
    MonoClass* scriptClass = ToMono(GetClassOfScript(script));
    for (std::size_t index = 0; scriptClass != nullptr && index < gameObject.GetComponentCount(); ++index)
    {
        const Component* component = gameObject.GetComponentPtrAtIndex(index);
        // IsInstanceOf has already ruled out a missing instance, so the object returned here is
        // not null.
        if (component != nullptr && IsInstanceOf(*component, scriptClass))
            return ToMono(component->GetScriptingObject());
    }
    return nullptr;
}

std::uint16_t TagStringToIndex(MonoString* name)
{
    const std::string text = ScriptingStringToStdString(name);
    // The comparison below uses the full 32-bit number; the narrowing to 16 bits comes only after
    // it.
    const std::int32_t tag = TagStringToNumber(text);
    if (tag == kUndefinedTag)
        RaiseVeltoException("Tag: %s is not defined!", text.c_str());
    return static_cast<std::uint16_t>(tag);
}
