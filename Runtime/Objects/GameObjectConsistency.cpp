// The repair of a game object that was read from a file.
#include "Objects/GameObject.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Managers/Tags.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/ObjectStorage.h"
#include "Objects/Transform.h"

namespace
{
bool IsAvailable(InstanceID instanceID)
{
    ObjectStorage* storage = GetObjectStorage();
    return FindObjectInMemory(instanceID) || (storage && storage->CanLoadObject(instanceID));
}

// A transform of the game object that it lists once, after another one. Only the first transform is walked when a
// game object is destroyed, so a second one would leave its children with a freed parent.
Transform* FindSurplusTransform(const GameObject& gameObject, std::size_t index)
{
    auto* transform = ObjectCast<Transform>(gameObject.GetComponentPtrAtIndex(index));
    if (!transform || transform->GetGameObject() != &gameObject ||
        gameObject.GetComponentIndex(*transform) != static_cast<int>(index))
        return nullptr;
    for (std::size_t earlier = 0; earlier < index; ++earlier)
    {
        if (ObjectCast<Transform>(gameObject.GetComponentPtrAtIndex(earlier)))
            return transform;
    }
    return nullptr;
}
} // namespace

void GameObject::CheckConsistency()
{
    if (m_Layer >= kLayerCount)
    {
        LogError(Format("Game object is in layer %u, which does not exist. Fixing!", m_Layer), GetInstanceID());
        m_Layer = kDefaultLayer;
    }

    RemoveUnavailableComponents();
    LoadComponents();
    ForgetComponentAddresses();
    RemoveBrokenComponents();
    UpdateMessageMask();

    // Last, because adding runs callbacks. It updates the mask again.
    if (!GetComponentExact(ClassID::Transform))
    {
        LogError("Transform component could not be found on game object. Adding one!", GetInstanceID());
        AddComponent(*this, ClassID::Transform);
    }
}

void GameObject::RemoveUnavailableComponents()
{
    for (std::size_t index = 0; index < m_Component.size();)
    {
        const ComponentEntry& entry = m_Component[index];
        if (IsAvailable(entry.instanceID))
        {
            ++index;
            continue;
        }
        LogError(Format("Component %s could not be loaded when loading game object. Cleaning up!",
                        ClassIDToString(entry.classID).c_str()),
                 GetInstanceID());
        EraseComponentEntry(index);
    }
}

// Loads by ID and not through the entries: a component that repairs itself on loading may grow the list.
void GameObject::LoadComponents()
{
    for (std::size_t index = 0; index < m_Component.size(); ++index)
        InstanceIDToObject(m_Component[index].instanceID);
}

// The repairs of the components just loaded may have loaded other objects, whose own repairs looked through this list
// and cached addresses. One of those components may have gone since: a damaged file can list one here that says it
// belongs to another game object, which already has a transform.
void GameObject::ForgetComponentAddresses()
{
    for (ComponentEntry& entry : m_Component)
        entry.ForgetAddress();
}

void GameObject::ForgetListedComponent(const Component& component)
{
    const InstanceID instanceID = component.GetInstanceID();
    std::vector<Object*> gameObjects;
    FindObjectsOfClass(ClassID::GameObject, &gameObjects);
    for (Object* object : gameObjects)
    {
        for (ComponentEntry& entry : static_cast<GameObject*>(object)->m_Component)
        {
            if (entry.instanceID == instanceID)
                entry.ForgetAddress();
        }
    }
}

void GameObject::RemoveBrokenComponents()
{
    for (std::size_t index = 0; index < m_Component.size();)
    {
        if (RepairComponentEntry(index))
        {
            ++index;
            continue;
        }
        LogError("Failed to load component (" + ClassIDToString(m_Component[index].classID) + ")! Removing it!",
                 GetInstanceID());
        Transform* surplus = FindSurplusTransform(*this, index);
        EraseComponentEntry(index);
        if (surplus)
            surplus->DiscardAsSurplus();
    }
}

// Answers whether the entry may stay.
bool GameObject::RepairComponentEntry(std::size_t index)
{
    Component* component = GetComponentPtrAtIndex(index);
    if (!component || GetComponentIndex(*component) != static_cast<int>(index))
        return false;

    if (!component->GetGameObject())
    {
        component->m_GameObject = this;
        LogError("Component (" + component->GetClassName() + ") has a broken GameObject reference. Fixing!",
                 GetInstanceID());
    }
    if (component->GetGameObject() != this)
    {
        component->SetHideFlags(HideFlags::HideAndDontSave);
        return false;
    }
    if (FindSurplusTransform(*this, index))
        return false;

    // Searches and sends trust the listed class.
    m_Component[index].classID = component->GetClassID();
    return true;
}
