// Owns the crowd on the loaded navigation mesh and moves it once a frame, before the scripts' Update; then each agent
// in the crowd follows its crowd agent. One instance lives while the navigation classes are set up. Main thread only.
#pragma once

#include "Core/NavigationServices.h"
#include "Navigation/CrowdProfiler.h"
#include "Navigation/HeightMeshQuery.h"
#include "Navigation/NavMeshCrowd.h"

#include <memory>
#include <vector>

class NavMeshAgent;
struct NavMeshData;

class NavMeshManager final : public INavMeshManager
{
public:
    NavMeshManager();
    ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    void Update() override;

    // Null releases the loaded mesh. Every registered agent leaves the crowd and joins it again on the new mesh.
    void LoadData(const NavMeshData* data);
    // Releases the mesh and takes the agents off it, when `data` is the loaded mesh or null.
    void CleanupMeshDependencies(const NavMeshData* data);

    void RegisterAgent(NavMeshAgent& agent);
    void UnregisterAgent(NavMeshAgent& agent);

    // Null before the first mesh is loaded.
    NavMeshCrowd* GetCrowd() { return m_Crowd.get(); }
    // Null while no mesh is loaded.
    const dtNavMeshQuery* GetNavMeshQuery() const;
    // Null when the loaded mesh has no height mesh.
    const HeightMeshQuery* GetHeightQuery() const { return m_UsesHeightQuery ? m_HeightQuery.get() : nullptr; }

private:
    void SetUpHeightQuery(const NavMeshData& data, const dtMeshHeader& header);
    void SetUpObstacleAvoidance();

    std::vector<NavMeshAgent*> m_Agents;
    std::unique_ptr<NavMeshCrowd> m_Crowd;
    const NavMeshData* m_LoadedData = nullptr;
    dtCrowdAgentDebugInfo* m_AvoidanceDebug = nullptr;
    std::unique_ptr<HeightMeshQuery> m_HeightQuery;
    bool m_UsesHeightQuery = false;
    std::unique_ptr<CrowdProfiler> m_Profiler;
};

// The instance in the navigation slot, or null.
NavMeshManager* GetNavMeshManagerInstance();
