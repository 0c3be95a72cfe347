/*
 * Wraps a Detour crowd together with the mesh it walks on and keeps its own record of each agent
 * beside the crowd's, under the same index. Init must succeed before agents can be added. The
 * records let the crowd be rebuilt at twice the size when it is full, and let an agent be halted
 * without losing its speed or target. Agents with equal masks and area costs share one of the
 * crowd's few query filters, counted by users. Update moves the crowd and then, if there is a
 * height query, sets walking agents on the detailed surface.
 */
#include "Navigation/NavMeshCrowd.h"

#include "Core/Log/Log.h"
#include "Navigation/HeightMeshQuery.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// How far ahead an agent optimises its path, and how far from the end of a stale path it asks again, in radii.
constexpr float kPathRangeInRadii = 30.0f;
constexpr int kMaxStraightCorners = 256;

// The highest priority yields least: its separation from its neighbours weighs 0.02, the lowest's 2.
float GetSeparationWeight(int priority)
{
    // Priorities outside 0 to 99 are clamped, so the weight never reaches zero: 0 gives 2, 50
    // gives 1, and 150 counts as 99.
    const float clamped = static_cast<float>(std::clamp(priority, 0, 99));
    return 2.0f * (1.0f - clamped / 100.0f);
}
} // namespace

// Polygon flags have 16 bits, so layers from 15 up share the last one: layer 3 gives 0x8 and layer
// 20 gives 0x8000.
std::uint16_t GetNavMeshAreaFlag(int area)
{
    return static_cast<std::uint16_t>(1u << std::clamp(area, 0, 15));
}

// Mirrors GetNavMeshAreaFlag: a mask bit from 15 up lets in the shared last flag. A mask with just
// bit 20 set gives 0x8000, which admits layer 15 as well.
std::uint16_t GetNavMeshIncludeFlags(std::uint32_t walkableMask)
{
    auto flags = static_cast<std::uint16_t>(walkableMask & 0x7fffu);
    if ((walkableMask >> 15) != 0)
        flags |= 0x8000u;
    return flags;
}

NavMeshCrowd::NavMeshCrowd() : m_Crowd(dtAllocCrowd()), m_Query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery) {}

NavMeshCrowd::~NavMeshCrowd()
{
    // Must come before the crowd is freed, since it removes the remaining agents through the
    // crowd.
    ReleaseNavData();
    dtFreeCrowd(m_Crowd);
}

// Drops the previous mesh and its agents first, so indices handed out earlier no longer hold. On
// failure no mesh is left loaded.
bool NavMeshCrowd::Init(int capacity, float maxAgentRadius, std::span<const unsigned char> meshData, int maxSearchNodes)
{
    ReleaseNavData();
    // The mesh is initialised without the flag that hands it the data, so it points into this
    // copy, which must stay unchanged as long as the mesh lives.
    m_MeshData.assign(meshData.begin(), meshData.end());
    m_NavMesh = dtAllocNavMesh();
    if (m_MeshData.empty() ||
        dtStatusFailed(m_NavMesh->init(m_MeshData.data(), static_cast<int>(m_MeshData.size()), 0)) ||
        dtStatusFailed(m_Query->init(m_NavMesh, std::max(maxSearchNodes, 1))) ||
        !m_Crowd->init(std::max(capacity, 1), maxAgentRadius, m_NavMesh))
    {
        ReleaseNavData();
        return false;
    }
    m_Capacity = std::max(capacity, 1);
    m_MaxAgentRadius = maxAgentRadius;
    m_Agents.assign(static_cast<std::size_t>(m_Capacity), {});
    m_Filters = {};
    // Starts from the crowd's own presets; the copies are what Grow gives to a new crowd.
    for (int index = 0; index < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++index)
        m_AvoidanceParams[static_cast<std::size_t>(index)] = *m_Crowd->getObstacleAvoidanceParams(index);
    return true;
}

void NavMeshCrowd::ReleaseNavData()
{
    if (m_NavMesh == nullptr)
        return;
    // The crowd holds no agent once its mesh is gone; a later Init starts it afresh.
    for (int index = 0; index < std::ssize(m_Agents); ++index)
        RemoveAgent(index);
    // The mesh goes before the bytes it points into.
    dtFreeNavMesh(m_NavMesh);
    m_NavMesh = nullptr;
    m_MeshData.clear();
    m_HeightQuery = nullptr;
}

const dtObstacleAvoidanceParams* NavMeshCrowd::GetObstacleAvoidanceParams(int index) const
{
    return index >= 0 && index < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? &m_AvoidanceParams[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

void NavMeshCrowd::SetObstacleAvoidanceParams(int index, const dtObstacleAvoidanceParams& params)
{
    if (index < 0 || index >= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS)
        return;
    // Kept in both places: the crowd steers by its own copy, and this one outlives it when Grow
    // replaces the crowd.
    m_AvoidanceParams[static_cast<std::size_t>(index)] = params;
    m_Crowd->setObstacleAvoidanceParams(index, &params);
}

// Rebuilt from the record each time, so the record is the source of truth. A halted agent gets a
// top speed of 0 while its real speed stays in the record. A radius of 0.5 gives a neighbour range
// of 6 and a path range of 15.
dtCrowdAgentParams NavMeshCrowd::MakeCrowdParams(const AgentRecord& record) const
{
    const NavMeshAgentParams& params = record.params;
    dtCrowdAgentParams crowd{};
    crowd.radius = params.radius;
    crowd.height = params.height;
    crowd.maxAcceleration = params.maxAcceleration;
    crowd.maxSpeed = record.halted ? 0.0f : params.maxSpeed;
    crowd.collisionQueryRange = params.radius * 12.0f;
    crowd.pathOptimizationRange = params.radius * kPathRangeInRadii;
    crowd.separationWeight = GetSeparationWeight(params.priority);
    crowd.updateFlags = params.updateFlags;
    crowd.obstacleAvoidanceType =
        static_cast<unsigned char>(std::clamp(params.obstacleAvoidanceType, 0, DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS - 1));
    crowd.queryFilterType = static_cast<unsigned char>(record.filter);
    return crowd;
}

// Returns a slot with one more user; each call must be paired with one ReleaseFilter.
int NavMeshCrowd::AcquireFilter(const NavMeshAgentParams& params)
{
    int freeSlot = -1;
    // The whole table is searched before a free slot is taken, because a matching slot may lie
    // behind a freed one.
    for (int slot = 0; slot < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++slot)
    {
        FilterSlot& filter = m_Filters[static_cast<std::size_t>(slot)];
        if (filter.users > 0 && filter.walkableMask == params.walkableMask && filter.costs == params.areaCosts)
        {
            ++filter.users;
            return slot;
        }
        if (filter.users == 0 && freeSlot < 0)
            freeSlot = slot;
    }
    if (freeSlot < 0)
    {
        LogWarning("Too many different navigation costs and masks at once: the agent uses those of the first agent");
        // The borrowed slot is counted too, so the later release balances and slot 0 is not reused
        // under this agent.
        ++m_Filters[0].users;
        return 0;
    }
    FilterSlot& filter = m_Filters[static_cast<std::size_t>(freeSlot)];
    filter.users = 1;
    filter.walkableMask = params.walkableMask;
    filter.costs = params.areaCosts;
    // Only a slot without users is rewritten, so no present agent's costs change. The raw costs
    // are stored for comparison, while negative ones reach the crowd as 0.
    dtQueryFilter* crowdFilter = m_Crowd->getEditableFilter(freeSlot);
    crowdFilter->setIncludeFlags(GetNavMeshIncludeFlags(params.walkableMask));
    crowdFilter->setExcludeFlags(0);
    for (int area = 0; area < kNavMeshAreaCount; ++area)
        crowdFilter->setAreaCost(area, std::max(params.areaCosts[static_cast<std::size_t>(area)], 0.0f));
    return freeSlot;
}

void NavMeshCrowd::ReleaseFilter(int slot)
{
    FilterSlot& filter = m_Filters[static_cast<std::size_t>(slot)];
    // The slot keeps its old mask and costs, but with no users it is not matched again and counts
    // as free.
    filter.users = std::max(filter.users - 1, 0);
}

// Returns the agent's index, or -1 with its filter released when the agent cannot be placed or the
// crowd cannot grow.
int NavMeshCrowd::AddAgent(const float* position, const NavMeshAgentParams& params)
{
    if (GetNavMeshQuery() == nullptr)
        return -1;
    AgentRecord record;
    record.active = true;
    record.params = params;
    // Comes before the search below, which must look for a polygon this agent is allowed to walk
    // on.
    record.filter = AcquireFilter(params);
    dtPolyRef nearest = 0;
    float nearestPoint[3];
    // The crowd itself would accept an agent with no polygon near and leave it in an invalid
    // state, so such a position is refused here. The point found is not used further; the crowd
    // does its own search from the given position.
    if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2]) ||
        dtStatusFailed(m_Query->findNearestPoly(position, GetQueryExtents(), m_Crowd->getFilter(record.filter),
                                                &nearest, nearestPoint)) ||
        nearest == 0)
    {
        ReleaseFilter(record.filter);
        return -1;
    }
    const dtCrowdAgentParams crowdParams = MakeCrowdParams(record);
    int index = m_Crowd->addAgent(position, &crowdParams);
    // A negative index means no free slot. The same parameters serve for the second try, because
    // Grow copies the filters slot by slot and the filter number stays valid.
    if (index < 0 && Grow())
        index = m_Crowd->addAgent(position, &crowdParams);
    if (index < 0)
    {
        ReleaseFilter(record.filter);
        return -1;
    }
    m_Agents[static_cast<std::size_t>(index)] = record;
    return index;
}

// The crowd cannot grow in place: a new one of twice the size takes every agent back at the same index, with its
// position, velocity and target. A full crowd has no gaps, so the new one fills its indices in order.
bool NavMeshCrowd::Grow()
{
    dtCrowd* grown = dtAllocCrowd();
    const int capacity = m_Capacity * 2;
    if (grown == nullptr || !grown->init(capacity, m_MaxAgentRadius, m_NavMesh))
    {
        // Also reached when the allocation failed; dtFreeCrowd accepts null. The old crowd is
        // untouched and stays in use.
        dtFreeCrowd(grown);
        return false;
    }
    // Filters must be in place before the agents, since adding an agent searches the mesh with its
    // filter.
    for (int slot = 0; slot < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++slot)
        *grown->getEditableFilter(slot) = *m_Crowd->getFilter(slot);
    for (int type = 0; type < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++type)
        grown->setObstacleAvoidanceParams(type, &m_AvoidanceParams[static_cast<std::size_t>(type)]);
    for (int index = 0; index < m_Capacity; ++index)
    {
        const dtCrowdAgent* old = m_Crowd->getAgent(index);
        const dtCrowdAgentParams params = MakeCrowdParams(m_Agents[static_cast<std::size_t>(index)]);
        const int added = grown->addAgent(old->npos, &params);
        dtCrowdAgent* agent = grown->getEditableAgent(added);
        dtVcopy(agent->vel, old->vel);
        // For an agent moved by velocity, Detour keeps that velocity in targetPos. Other targets
        // are requested anew and their paths planned again; the polygon references still hold
        // because both crowds use the same mesh.
        if (old->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            grown->requestMoveVelocity(added, old->targetPos);
        else if (old->targetState != DT_CROWDAGENT_TARGET_NONE && old->targetRef != 0)
            grown->requestMoveTarget(added, old->targetRef, old->targetPos);
    }
    // Agent pointers obtained from the old crowd dangle from here on, so callers must not keep
    // them across AddAgent.
    dtFreeCrowd(m_Crowd);
    m_Crowd = grown;
    m_Capacity = capacity;
    m_Agents.resize(static_cast<std::size_t>(capacity));
    return true;
}

void NavMeshCrowd::RemoveAgent(int index)
{
    if (GetAgentParams(index) == nullptr)
        return;
    AgentRecord& record = m_Agents[static_cast<std::size_t>(index)];
    // The filter number is read before the record is cleared; otherwise the slot's count would
    // never fall.
    ReleaseFilter(record.filter);
    record = {};
    m_Crowd->removeAgent(index);
}

const dtCrowdAgent* NavMeshCrowd::GetAgent(int index) const
{
    return GetAgentParams(index) != nullptr ? m_Crowd->getAgent(index) : nullptr;
}

// The gate for the other methods that take an index: null for an index out of range or a slot
// without an active agent, so these do nothing or return their empty answer.
const NavMeshAgentParams* NavMeshCrowd::GetAgentParams(int index) const
{
    if (index < 0 || index >= std::ssize(m_Agents) || !m_Agents[static_cast<std::size_t>(index)].active)
        return nullptr;
    return &m_Agents[static_cast<std::size_t>(index)].params;
}

const dtQueryFilter* NavMeshCrowd::GetAgentFilter(int index) const
{
    return GetAgentParams(index) != nullptr ? m_Crowd->getFilter(m_Agents[static_cast<std::size_t>(index)].filter)
                                            : nullptr;
}

// Only files the request; the path is searched during later updates, and until then
// GetRemainingDistance answers infinity.
bool NavMeshCrowd::RequestMoveTarget(int index, dtPolyRef polygon, const float* position)
{
    return GetAgent(index) != nullptr && m_Crowd->requestMoveTarget(index, polygon, position);
}

bool NavMeshCrowd::AdjustMoveTarget(int index, dtPolyRef polygon, const float* position)
{
    // The crowd replans from the agent's corridor when the target polygon stays the same.
    return RequestMoveTarget(index, polygon, position);
}

void NavMeshCrowd::SetHalted(int index, bool halted)
{
    // An unchanged state returns early. The target is left alone in both directions, so a released
    // agent goes on toward it.
    if (GetAgent(index) == nullptr || m_Agents[static_cast<std::size_t>(index)].halted == halted)
        return;
    AgentRecord& record = m_Agents[static_cast<std::size_t>(index)];
    record.halted = halted;
    const dtCrowdAgentParams params = MakeCrowdParams(record);
    m_Crowd->updateAgentParameters(index, &params);
}

// Measures along the path, not through walls. No target or a plain velocity counts as arrived, 0;
// a target still being planned or one that failed gives infinity, so it is not mistaken for
// arrival.
float NavMeshCrowd::GetRemainingDistance(int index) const
{
    const dtCrowdAgent* agent = GetAgent(index);
    if (agent == nullptr)
        return std::numeric_limits<float>::infinity();
    switch (agent->targetState)
    {
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_VELOCITY:
        return 0.0f;
    case DT_CROWDAGENT_TARGET_VALID:
        break;
    default:
        return std::numeric_limits<float>::infinity();
    }
    const dtPathCorridor& corridor = agent->corridor;
    // The corridor's own end, which for a partial path lies short of the requested target.
    const float* end = corridor.getTarget();
    float corners[kMaxStraightCorners * 3];
    int cornerCount = 0;
    if (corridor.getPathCount() == 0 ||
        dtStatusFailed(m_Query->findStraightPath(agent->npos, end, corridor.getPath(), corridor.getPathCount(), corners,
                                                 nullptr, nullptr, &cornerCount, kMaxStraightCorners)))
        return dtVdist(agent->npos, end);
    // For an agent at (0, 0, 0) with corners at (0, 0, 0), (3, 0, 0) and (3, 0, 4), the sum is 0 +
    // 3 + 4 = 7. The last corner is then the end, so the final term adds 0.
    float distance = 0.0f;
    const float* from = agent->npos;
    for (int corner = 0; corner < cornerCount; ++corner)
    {
        distance += dtVdist(from, &corners[corner * 3]);
        from = &corners[corner * 3];
    }
    // A path with more corners than fit is finished in a straight line.
    return distance + dtVdist(from, end);
}

std::uint8_t NavMeshCrowd::GetPathState(int index) const
{
    const dtCrowdAgent* agent = GetAgent(index);
    if (agent == nullptr || agent->targetState == DT_CROWDAGENT_TARGET_NONE ||
        agent->targetState == DT_CROWDAGENT_TARGET_FAILED || agent->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        return 0;
    std::uint8_t state = kPathRequested;
    // A finished path that ends on another polygon than the one requested is the nearest the
    // search could get.
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->corridor.getLastPoly() != agent->targetRef)
        state |= kPathPartial;
    return state;
}

float NavMeshCrowd::GetRepathDistance(int index) const
{
    const NavMeshAgentParams* params = GetAgentParams(index);
    return params != nullptr ? params->radius * kPathRangeInRadii : 0.0f;
}

void NavMeshCrowd::Update(float deltaTime, dtCrowdAgentDebugInfo* debug, CrowdProfiler* profiler)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (GetNavMeshQuery() == nullptr || !(deltaTime > 0.0f) || !std::isfinite(deltaTime))
        return;
    if (profiler != nullptr)
        profiler->startTimer(RC_TIMER_TOTAL);
    m_Crowd->update(deltaTime, debug);
    // Runs after the crowd's step, which sets the positions it corrects, and inside the timed
    // span.
    PlaceOnDetailedSurface();
    if (profiler != nullptr)
        profiler->stopTimer(RC_TIMER_TOTAL);
}

void NavMeshCrowd::PlaceOnDetailedSurface()
{
    if (m_HeightQuery == nullptr)
        return;
    for (int index = 0; index < std::ssize(m_Agents); ++index)
    {
        if (!m_Agents[static_cast<std::size_t>(index)].active)
            continue;
        dtCrowdAgent* agent = m_Crowd->getEditableAgent(index);
        float height = 0.0f;
        // Agents in other states, such as those crossing an off-mesh connection, keep the crowd's
        // height, and so does a walking agent whose height lookup fails. Only y changes.
        if (agent->state == DT_CROWDAGENT_STATE_WALKING &&
            dtStatusSucceed(m_HeightQuery->GetHeight(agent->corridor.getFirstPoly(), agent->npos, &height)))
            agent->npos[1] = height;
    }
}
