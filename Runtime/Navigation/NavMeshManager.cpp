/*
 * Loads one mesh tile into the crowd, then drives the crowd and its agents each frame. LoadData
 * checks the header, releases the old mesh, starts the crowd on the new one, sets up heights and
 * avoidance, and only then lets the registered agents join. Registration outlives a mesh: agents
 * stay in m_Agents while none is loaded, and the next successful load creates them again. Update
 * does nothing while no mesh is loaded.
 */
#include "Navigation/NavMeshManager.h"

#include "Core/Log/Log.h"
#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshData.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
constexpr int kInitialCrowdCapacity = 4;
constexpr float kMaxAgentRadiusInTileRadii = 10.0f;
constexpr int kMaxSearchNodes = 100;
constexpr float kVerticalOffsetInClimbs = 1.05f;

// Rounds up to a multiple of 4: 13 becomes 16, while 12 stays 12.
std::size_t Align4(std::size_t size)
{
    return (size + 3) & ~std::size_t{3};
}

// The bytes a tile with this header takes, or 0 when a count is negative.
std::size_t GetTileSize(const dtMeshHeader& header)
{
    // Each section is rounded on its own, not the total, since Detour pads every section of a tile
    // to 4 bytes.
    const std::pair<int, std::size_t> parts[] = {
        {header.vertCount, sizeof(float) * 3},       {header.polyCount, sizeof(dtPoly)},
        {header.maxLinkCount, sizeof(dtLink)},       {header.detailMeshCount, sizeof(dtPolyDetail)},
        {header.detailVertCount, sizeof(float) * 3}, {header.detailTriCount, 4},
        {header.bvNodeCount, sizeof(dtBVNode)},      {header.offMeshConCount, sizeof(dtOffMeshConnection)},
    };
    std::size_t size = Align4(sizeof(dtMeshHeader));
    for (const auto& [count, itemSize] : parts)
    {
        // Tested before the cast: a negative count would turn into a huge size and could wrap the
        // sum to a small one.
        if (count < 0)
            return 0;
        size += Align4(static_cast<std::size_t>(count) * itemSize);
    }
    return size;
}

// The first tile's header, when the data begins with one.
bool ReadFirstTileHeader(const NavMeshData& data, dtMeshHeader& header)
{
    if (data.meshData.size() < sizeof(dtMeshHeader))
        return false;
    // The size check must come first, as this reads a full header. The finite checks keep NaN and
    // infinity out of the radius and climb, which the load multiplies later.
    std::memcpy(&header, data.meshData.data(), sizeof(header));
    return header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION &&
           std::isfinite(header.walkableRadius) && std::isfinite(header.walkableClimb);
}

// Detour reads a tile as its header's counts say, so a tile cut short would be read past its end.
bool IsWholeTile(const NavMeshData& data, const dtMeshHeader& header)
{
    const std::size_t size = GetTileSize(header);
    return size != 0 && size <= data.meshData.size();
}
} // namespace

NavMeshManager* GetNavMeshManagerInstance()
{
    // Only the navigation classes fill the slot, and only with this class.
    return static_cast<NavMeshManager*>(GetNavMeshManager());
}

NavMeshManager::NavMeshManager() : m_Profiler(std::make_unique<CrowdProfiler>()) {}

NavMeshManager::~NavMeshManager()
{
    // Walks a copy, so the loop stays valid even if an agent takes itself off m_Agents during the
    // call.
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(m_Agents))
        agent->ForgetManager();
}

const dtNavMeshQuery* NavMeshManager::GetNavMeshQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->GetNavMeshQuery() : nullptr;
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent)
{
    if (std::find(m_Agents.begin(), m_Agents.end(), &agent) == m_Agents.end())
        m_Agents.push_back(&agent);
}

void NavMeshManager::UnregisterAgent(NavMeshAgent& agent)
{
    std::erase(m_Agents, &agent);
}

void NavMeshManager::CleanupMeshDependencies(const NavMeshData* data)
{
    // Data other than the loaded mesh is ignored, so the agents stay where they are. Null passes
    // through and releases whatever is loaded.
    if (data != nullptr && data != m_LoadedData)
        return;
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveAgent();
    if (m_Crowd != nullptr)
        m_Crowd->ReleaseNavData();
    m_LoadedData = nullptr;
    m_UsesHeightQuery = false;
}

void NavMeshManager::LoadData(const NavMeshData* data)
{
    // Releases the mesh if this same data is being loaded again, or for null. Different data whose
    // header then fails the check leaves the current mesh in use.
    CleanupMeshDependencies(data);
    if (data == nullptr)
        return;
    dtMeshHeader header{};
    if (!ReadFirstTileHeader(*data, header))
        return;

    // Another mesh may still be loaded: its agents leave it first.
    CleanupMeshDependencies(nullptr);
    if (m_Crowd == nullptr)
        m_Crowd = std::make_unique<NavMeshCrowd>();
    // The old mesh is gone by now, so a failure leaves none loaded, with the agents still
    // registered. The size test stands first so that Init is not run on a short tile. A walkable
    // radius of 0.5 gives a largest agent radius of 5.
    if (!IsWholeTile(*data, header) ||
        !m_Crowd->Init(kInitialCrowdCapacity, header.walkableRadius * kMaxAgentRadiusInTileRadii, data->meshData,
                       kMaxSearchNodes))
    {
        LogError("The navigation mesh data could not be loaded");
        return;
    }
    m_LoadedData = data;
    SetUpHeightQuery(*data, header);
    SetUpObstacleAvoidance();
    for (NavMeshAgent* agent : m_Agents)
        agent->CreateAgent();
}

void NavMeshManager::SetUpHeightQuery(const NavMeshData& data, const dtMeshHeader& header)
{
    m_UsesHeightQuery = !data.heightEntries.empty() || (header.userId & kNavMeshHasHeightMesh) != 0;
    if (!m_UsesHeightQuery)
    {
        m_Crowd->SetHeightQuery(nullptr);
        return;
    }
    if (m_HeightQuery == nullptr)
        m_HeightQuery = std::make_unique<HeightMeshQuery>();
    // Needs a crowd that Init has started, as its mesh query is null before that. A climb of 0.4
    // gives an offset of 0.42.
    m_HeightQuery->Set(data.heightEntries, m_Crowd->GetNavMeshQuery(), header.walkableClimb * kVerticalOffsetInClimbs);
    m_Crowd->SetHeightQuery(m_HeightQuery.get());
}

// Settings 1 to 4 refine setting 0's sampling, each finer than the last.
void NavMeshManager::SetUpObstacleAvoidance()
{
    struct Refinement
    {
        unsigned char divisions;
        unsigned char rings;
        unsigned char depth;
    };
    constexpr Refinement kRefinements[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // Supplies the fields that are not refined. Setting 0 itself stays as it is, because index + 1
    // runs from 1 to 4: index 2, for instance, gives setting 3 the values 7, 2 and 3.
    const dtObstacleAvoidanceParams base = *m_Crowd->GetObstacleAvoidanceParams(0);
    for (int index = 0; index < std::ssize(kRefinements); ++index)
    {
        dtObstacleAvoidanceParams params = base;
        params.adaptiveDivs = kRefinements[index].divisions;
        params.adaptiveRings = kRefinements[index].rings;
        params.adaptiveDepth = kRefinements[index].depth;
        m_Crowd->SetObstacleAvoidanceParams(index + 1, params);
    }
}

void NavMeshManager::Update()
{
    const TimeManager* time = GetTimeManager();
    if (m_Crowd == nullptr || GetNavMeshQuery() == nullptr || time == nullptr)
        return;
    const float deltaTime = time->GetDeltaTime();
    if (deltaTime == 0.0f)
        return;
    // The crowd moves first, so the agents then follow this frame's result. Agents that are
    // registered but not in the crowd are skipped.
    m_Crowd->Update(deltaTime, m_AvoidanceDebug, m_Profiler.get());
    for (NavMeshAgent* agent : m_Agents)
    {
        if (agent->IsInCrowd())
            agent->Update(deltaTime);
    }
}
