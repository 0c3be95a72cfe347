// The scene's reference to its baked navigation mesh. Loading the scene hands the mesh to the navigation manager,
// which exists while this class is set up. Main thread only.
#pragma once

#include "Objects/Managers/LevelGameManager.h"
#include "Objects/PPtr.h"

class NavMeshSettings final : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(NavMeshSettings, LevelGameManager)

public:
    using LevelGameManager::LevelGameManager;

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(LoadMode mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    InstanceID GetNavMeshInstanceID() const { return m_NavMesh.GetInstanceID(); }

private:
    // No navigation-mesh class is registered, so the reference resolves to nothing.
    PPtr<Object> m_NavMesh;
};

// Null between levels.
NavMeshSettings* GetNavMeshSettings();

void RegisterNavigationClasses();
