/*
 * Answers lookups by walking lists that are already kept, without changing them. The tag searches
 * read just the list of active tagged game objects, and the main camera search filters their
 * result. The search within one game object goes by engine class, except for MonoBehaviour, where
 * the managed class of the script decides.
 */
#include "Objects/GameObjectQueries.h"

#include "Objects/ActiveGameObjectLists.h"
#include "Objects/Behaviour.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/Tags.h"
#include "Objects/ScriptComponents.h"

namespace
{
bool HasInstanceOfClass(const Component& component, ScriptingClass& scriptClass)
{
    ScriptingObject* instance = component.GetScriptingObject();
    return component.IsDerivedFrom(ClassID::MonoBehaviour) && instance &&
           ScriptingClassDerivesFrom(GetScriptingHooks()->GetClassOfManagedObject(*instance), scriptClass);
}

std::string GetManagedTypeName(const Object& object)
{
    if (object.GetClassID() != ClassID::MonoBehaviour)
        return std::string(kEngineNamespacePrefix) + object.GetClassName();

    // A MonoBehaviour without a script gets an empty type name, so an object called Door is
    // described as "Door ()".
    const Object* script = GetScriptOf(object);
    return script ? GetScriptingHooks()->GetScriptFullClassName(*script) : "";
}
} // namespace

GameObject* FindGameObjectWithTag(std::uint16_t tag)
{
    for (GameObject& gameObject : GetActiveGameObjectLists().tagged)
    {
        if (gameObject.GetTag() == tag)
            return &gameObject;
    }
    return nullptr;
}

void FindGameObjectsWithTag(std::uint16_t tag, std::vector<GameObject*>& found)
{
    // Matches are appended; what the caller already had in the vector stays.
    for (GameObject& gameObject : GetActiveGameObjectLists().tagged)
    {
        if (gameObject.GetTag() == tag)
            found.push_back(&gameObject);
    }
}

Behaviour* FindMainCamera()
{
    std::vector<GameObject*> candidates;
    FindGameObjectsWithTag(kMainCameraTag, candidates);
    for (const GameObject* candidate : candidates)
    {
        // A tagged game object without an enabled camera does not end the search; the next
        // candidate is tried.
        Behaviour* camera = ObjectCast<Behaviour>(candidate->GetComponentExact(ClassID::Camera));
        if (camera && camera->IsEnabled())
            return camera;
    }
    return nullptr;
}

Component* GetComponentByClassOrScript(const GameObject& gameObject, ClassID classID, const Object* script)
{
    if (classID != ClassID::MonoBehaviour)
        return gameObject.QueryComponent(classID);

    // Without a class the loop below ends before its first step and the answer is null.
    ScriptingClass* scriptClass = GetClassOfScript(script);
    for (std::size_t index = 0; scriptClass && index < gameObject.GetComponentCount(); ++index)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(index);
        if (component && HasInstanceOfClass(*component, *scriptClass))
            return component;
    }
    return nullptr;
}

std::string DescribeObject(const Object* object)
{
    // The inner parentheses build a std::string first, since two plain character pointers cannot
    // be added.
    return object ? object->GetName() + (" (" + GetManagedTypeName(*object) + ")") : "null";
}
