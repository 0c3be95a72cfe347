/*
 * Creates the navigation manager when the settings class is initialised, puts it in the shared
 * slot and deletes it at class clean-up. Loaded settings reach the manager through that slot, not
 * through s_Manager, which is there for ownership.
 */
#include "Navigation/NavMeshSettings.h"

#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/Transfers.h"

namespace
{
NavMeshManager* s_Manager = nullptr;
} // namespace

void NavMeshSettings::InitializeClass()
{
    s_Manager = new NavMeshManager();
    SetNavMeshManager(s_Manager);
}

void NavMeshSettings::CleanupClass()
{
    // The slot is emptied first, so nobody can fetch the manager from it during or after the
    // deletion.
    SetNavMeshManager(nullptr);
    delete s_Manager;
    s_Manager = nullptr;
}

void NavMeshSettings::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    NavMeshManager* manager = GetNavMeshManagerInstance();
    // A default load while playing leaves the current mesh in place; other loads go on to release
    // it.
    if ((mode == LoadMode::Default && IsPlayingFlagSet()) || manager == nullptr)
        return;
    // The mesh asset has no loader in this engine: a stored reference finds no data.
    manager->LoadData(nullptr);
}

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.TransferWithTypeName(m_NavMesh, "m_NavMesh", "PPtr<NavMesh>");
}

INSTANTIATE_OBJECT_TRANSFER(NavMeshSettings);

NavMeshSettings* GetNavMeshSettings()
{
    return GetManagerSlot<NavMeshSettings>(ManagerSlot::NavMeshSettings);
}

void RegisterNavigationClasses()
{
    RegisterObjectClass<NavMeshLayers>();
    RegisterObjectClass<NavMeshSettings>(
        {.initialize = NavMeshSettings::InitializeClass, .cleanUp = NavMeshSettings::CleanupClass});
}
