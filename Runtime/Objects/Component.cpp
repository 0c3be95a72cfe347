/*
 * Ties a component to its game object: the stored reference is resolved on loading, and names and
 * messages are passed on to the game object. While detached, renaming and sending do nothing.
 */
#include "Objects/Component.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A live copy must skip this, or the clone would point at the source's game object instead of
    // the one that LinkComponent gave it.
    if (!transfer.HasFlag(kTransferLiveCopy))
        transfer.Transfer(m_GameObject, "m_GameObject", kMetaHidden | kMetaHierarchyLink | kMetaStrongReference);
}

INSTANTIATE_OBJECT_TRANSFER(Component);

void Component::OnLoaded(LoadMode)
{
    // Turns a stored instance ID into the pointer.
    GetGameObject();
}

void Component::CheckConsistency()
{
    GameObject* gameObject = GetGameObject();
    if (!gameObject || gameObject->GetComponentIndex(*this) != GameObject::kNotListed)
        return;

    LogError(Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName().c_str()),
             gameObject->GetInstanceID());
    // Only the component's side of the link exists here. Attaching adds the missing list entry,
    // but also runs OnLoaded again and announces the component.
    gameObject->AttachComponent(*this);
}

const char* Component::GetName() const
{
    const GameObject* gameObject = GetGameObject();
    // The text belongs to the game object or the class record, so copy it before a rename.
    return gameObject ? gameObject->GetName() : GetClassName().c_str();
}

void Component::SetName(std::string_view name)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
}

GameObject* Component::GetGameObject() const
{
    return m_GameObject.Get();
}

void Component::SendMessageToGameObject(const MessageDefinition& message, const MessageArgument& argument)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendMessageToComponents(message, argument);
}
