// The crowd of agents on one navigation mesh, with what the engine adds to it: area costs and a walkable mask per
// agent (agents that agree share one of the crowd's 16 path filters), an avoidance priority, halting an agent without
// losing its path, the remaining path distance, a path state for repathing, and a height query that puts agents on
// the detailed surface after each update. The crowd keeps its own copy of the mesh data; it grows as agents join.
// Main thread only.
#pragma once

#include "Navigation/CrowdProfiler.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class HeightMeshQuery;

inline constexpr int kNavMeshAreaCount = 32;

// What the engine's own update flags ask of the crowd. They are kept with the agent; the crowd's steps ignore them.
enum NavMeshCrowdFlags : std::uint8_t
{
    kCrowdFlagOptionA = 0x20,
    kCrowdFlagOptionB = 0x40,
};

// Bits of `NavMeshCrowd::GetPathState`.
enum NavMeshPathState : std::uint8_t
{
    // A path was asked for and has not failed.
    kPathRequested = 0x1,
    // The corridor ends short of the polygon asked for.
    kPathPartial = 0x2,
};

struct NavMeshAgentParams
{
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    // Larger goes first: it yields less to its neighbours. 0 to 99.
    int priority = 49;
    int obstacleAvoidanceType = 0;
    std::uint32_t walkableMask = 0xffffffff;
    std::uint8_t updateFlags = 0;
    std::array<float, kNavMeshAreaCount> areaCosts{};
};

class NavMeshCrowd
{
public:
    NavMeshCrowd();
    ~NavMeshCrowd();
    NavMeshCrowd(const NavMeshCrowd&) = delete;
    NavMeshCrowd& operator=(const NavMeshCrowd&) = delete;

    // Drops every agent. False when the data is no navigation mesh.
    bool Init(int capacity, float maxAgentRadius, std::span<const unsigned char> meshData, int maxSearchNodes);
    // The agents go with it; the query answers null until the next Init.
    void ReleaseNavData();

    const dtNavMeshQuery* GetNavMeshQuery() const { return m_NavMesh != nullptr ? m_Query.get() : nullptr; }
    const dtNavMesh* GetNavMesh() const { return m_NavMesh; }
    const float* GetQueryExtents() const { return m_Crowd->getQueryHalfExtents(); }
    void SetHeightQuery(const HeightMeshQuery* query) { m_HeightQuery = query; }

    const dtObstacleAvoidanceParams* GetObstacleAvoidanceParams(int index) const;
    void SetObstacleAvoidanceParams(int index, const dtObstacleAvoidanceParams& params);

    // -1 when the position lies too far from the mesh.
    int AddAgent(const float* position, const NavMeshAgentParams& params);
    void RemoveAgent(int index);
    const dtCrowdAgent* GetAgent(int index) const;
    const NavMeshAgentParams* GetAgentParams(int index) const;
    // The filter of the agent's costs and mask.
    const dtQueryFilter* GetAgentFilter(int index) const;

    bool RequestMoveTarget(int index, dtPolyRef polygon, const float* position);
    bool AdjustMoveTarget(int index, dtPolyRef polygon, const float* position);
    // A halted agent slows to a stand and keeps its path and target.
    void SetHalted(int index, bool halted);

    // Along the corridor's straight path to the target. 0 with no target, +infinity while the path is awaited.
    float GetRemainingDistance(int index) const;
    std::uint8_t GetPathState(int index) const;
    float GetRepathDistance(int index) const;

    void Update(float deltaTime, dtCrowdAgentDebugInfo* debug, CrowdProfiler* profiler);

private:
    struct AgentRecord
    {
        bool active = false;
        bool halted = false;
        int filter = 0;
        NavMeshAgentParams params;
    };
    struct FilterSlot
    {
        int users = 0;
        std::uint32_t walkableMask = 0;
        std::array<float, kNavMeshAreaCount> costs{};
    };

    dtCrowdAgentParams MakeCrowdParams(const AgentRecord& record) const;
    int AcquireFilter(const NavMeshAgentParams& params);
    void ReleaseFilter(int slot);
    bool Grow();
    void PlaceOnDetailedSurface();

    dtCrowd* m_Crowd = nullptr;
    dtNavMesh* m_NavMesh = nullptr;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> m_Query;
    std::vector<unsigned char> m_MeshData;
    const HeightMeshQuery* m_HeightQuery = nullptr;
    float m_MaxAgentRadius = 0.0f;
    int m_Capacity = 0;
    std::vector<AgentRecord> m_Agents;
    std::array<FilterSlot, DT_CROWD_MAX_QUERY_FILTER_TYPE> m_Filters{};
    std::array<dtObstacleAvoidanceParams, DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS> m_AvoidanceParams{};
};

// The polygon flag of an area: areas past 14 share the last flag, so a mask tells apart only areas 0 to 14.
std::uint16_t GetNavMeshAreaFlag(int area);
std::uint16_t GetNavMeshIncludeFlags(std::uint32_t walkableMask);
