/*
 * Turns changes of the enabled flag and of the game object's activity into calls to AddToManager
 * and RemoveFromManager. Loading, deactivating and SetEnabled all go through UpdateEnabledState,
 * which compares the wanted state with m_Registered and acts only on a difference.
 */
#include "Objects/Behaviour.h"

#include "Objects/GameObject.h"
#include "Objects/Managers/BehaviourManagers.h"
#include "Objects/Transfer/Transfers.h"

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaHidden | kMetaToggle);
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Behaviour);

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}

void Behaviour::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::Deactivate(DeactivateMode)
{
    // Passes false without asking the game object, so the behaviour leaves its managers whatever
    // the object reports.
    UpdateEnabledState(false);
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return;

    m_Enabled = enabled;
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool wanted = active && IsEnabled();
    if (wanted == m_Registered)
        return;

    // Set before the call, so a nested update from AddToManager or RemoveFromManager sees the new
    // state and does not repeat the step.
    m_Registered = wanted;
    if (wanted)
        AddToManager();
    else
        RemoveFromManager();
}

bool Behaviour::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}
