/*
 * Delivers a named message to the script behaviours of one game object, of its subtree or of its
 * ancestry. The hierarchy variants first gather the instance IDs of the game objects and then pass
 * each one to SendMessageToGameObject, which gathers its receivers the same way. IDs are resolved
 * again at each turn, since a called script may have destroyed what a pointer would still refer
 * to.
 */
#include "Scripting/ScriptingMessages.h"

#include "Objects/GameObject.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transform.h"
#include "Scripting/MonoBehaviour.h"

#include <vector>

namespace
{
// Adds the object before its children, so the IDs come out in the order of sending. With children
// B and C of A, and D under B, the order is A, B, D, C.
void CollectSubtree(const GameObject& gameObject, std::vector<InstanceID>& found)
{
    found.push_back(gameObject.GetInstanceID());
    const Transform* transform = gameObject.GetTransform();
    for (std::size_t index = 0; transform != nullptr && index < transform->GetChildCount(); ++index)
    {
        const Transform* child = transform->GetChild(index);
        if (child != nullptr && child->GetGameObject() != nullptr)
            CollectSubtree(*child->GetGameObject(), found);
    }
}

void CollectAncestry(const GameObject& gameObject, std::vector<InstanceID>& found)
{
    found.push_back(gameObject.GetInstanceID());
    const Transform* transform = gameObject.GetTransform();
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (parent->GetGameObject() != nullptr)
            found.push_back(parent->GetGameObject()->GetInstanceID());
    }
}

// Whether an object is active is tested at its turn, not when the IDs were gathered, so a receiver
// that deactivates a later object keeps the message from it.
bool SendToEach(const std::vector<InstanceID>& gameObjectIDs, std::string_view methodName, MonoObject* argument)
{
    bool called = false;
    for (const InstanceID gameObjectID : gameObjectIDs)
    {
        if (auto* gameObject = ObjectCast<GameObject>(InstanceIDToObject(gameObjectID)))
            called |= SendMessageToGameObject(*gameObject, methodName, argument);
    }
    return called;
}
} // namespace

bool SendMessageToGameObject(GameObject& gameObject, std::string_view methodName, MonoObject* argument)
{
    if (!gameObject.IsActive())
        return false;

    // Complete before the first call, because a receiver may add or remove components and so shift
    // the indices of this loop.
    std::vector<InstanceID> receivers;
    for (std::size_t index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        const Component* component = gameObject.GetComponentPtrAtIndex(index);
        if (component != nullptr && component->GetClassID() == ClassID::MonoBehaviour &&
            component->GetScriptingObject() != nullptr)
            receivers.push_back(component->GetInstanceID());
    }

    const InstanceID gameObjectID = gameObject.GetInstanceID();
    bool called = false;
    for (const InstanceID receiverID : receivers)
    {
        // Null when an earlier receiver destroyed this one; it is then skipped just like a
        // behaviour without the method.
        auto* receiver = ObjectCast<MonoBehaviour>(InstanceIDToObject(receiverID));
        ScriptingMethod* method = receiver != nullptr ? receiver->FindMethod(methodName) : nullptr;
        if (method == nullptr)
            continue;
        receiver->InvokeMethodOrCoroutineChecked(method, argument);
        called = true;
        // The receiver just called may have destroyed the game object, after which `gameObject`
        // dangles. The check therefore goes by the saved ID, and the remaining receivers are not
        // called.
        if (InstanceIDToObject(gameObjectID) == nullptr)
            return true;
    }
    return called;
}

bool BroadcastMessageToHierarchy(GameObject& gameObject, std::string_view methodName, MonoObject* argument)
{
    std::vector<InstanceID> subtree;
    CollectSubtree(gameObject, subtree);
    return SendToEach(subtree, methodName, argument);
}

bool SendMessageUpwardsFromGameObject(GameObject& gameObject, std::string_view methodName, MonoObject* argument)
{
    std::vector<InstanceID> ancestry;
    CollectAncestry(gameObject, ancestry);
    return SendToEach(ancestry, methodName, argument);
}
