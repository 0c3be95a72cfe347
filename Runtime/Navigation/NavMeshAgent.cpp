/*
 * Ties a transform to an agent in the manager's crowd. CreateAgent enters the crowd at the
 * transform's foot point, SetDestination snaps a target to the mesh and requests a path, and
 * Update, once a frame, carries the crowd's result back to the transform. Stopping is kept as bits
 * in the agent's state, which Update turns into the crowd's halted flag. A crowd index of -1
 * stands for an agent outside the crowd, and a target polygon of -1 for no current target.
 */
#include "Navigation/NavMeshAgent.h"

#include "Core/Log/Log.h"
#include "Core/Math/Quaternionf.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshManager.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transform.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Keeps radius and height above zero when the transform is scaled to nothing.
constexpr float kMinimumSize = 0.00001f;
constexpr std::uint8_t kBaseUpdateFlags = DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// Compared with a squared speed, so turning needs a speed above about 0.032.
constexpr float kTurnSpeedSquared = 0.001f;

bool IsFinite(const Vector3f& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Into (-pi, pi].
float WrapAngle(float angle)
{
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    // The remainder lies within one full turn either side of zero, so a single correction is
    // enough: 270 degrees becomes -90.
    angle = std::fmod(angle, kTwoPi);
    if (angle > std::numbers::pi_v<float>)
        angle -= kTwoPi;
    else if (angle <= -std::numbers::pi_v<float>)
        angle += kTwoPi;
    return angle;
}
} // namespace

// Turns the short way round and does not pass the target, for a step of zero or more. In degrees,
// yaw 170, target -170 and step 5 give a difference of 20 and a result of 175. The result itself
// is not wrapped.
float TurnYawToward(float yaw, float target, float step)
{
    const float delta = WrapAngle(target - yaw);
    return yaw + std::copysign(std::min(step, std::fabs(delta)), delta);
}

NavMeshAgent::NavMeshAgent(Transform& transform) : m_Manager(GetNavMeshManagerInstance()), m_Transform(&transform)
{
    if (m_Manager == nullptr)
        return;
    m_Manager->RegisterAgent(*this);
    CreateAgent();
}

NavMeshAgent::~NavMeshAgent()
{
    if (m_Manager == nullptr)
        return;
    RemoveAgent();
    m_Manager->UnregisterAgent(*this);
}

int NavMeshAgent::GetContextID() const
{
    const Transform* transform = GetTransform();
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
}

// The options are just stored; CreateAgent turns them into update flags, so this call leaves an
// agent already in the crowd as it was.
void NavMeshAgent::SetOptionFlags(bool first, bool second)
{
    m_FirstOption = first;
    m_SecondOption = second;
}

void NavMeshAgent::SetUpdatePosition(bool update)
{
    m_State = update ? (m_State | kUpdatePosition) : (m_State & ~kUpdatePosition);
}

void NavMeshAgent::SetUpdateRotation(bool update)
{
    m_State = update ? (m_State | kUpdateRotation) : (m_State & ~kUpdateRotation);
}

void NavMeshAgent::CreateAgent()
{
    Transform* transform = GetTransform();
    NavMeshCrowd* crowd = m_Manager != nullptr ? m_Manager->GetCrowd() : nullptr;
    // An agent already in the crowd is left alone, so a repeated call does not add it twice.
    if (!IsPlayingFlagSet() || transform == nullptr || IsInCrowd())
        return;
    if (crowd == nullptr || crowd->GetNavMeshQuery() == nullptr)
    {
        LogWarning("Failed to create agent because there is no valid NavMesh", GetContextID());
        return;
    }
    const Vector3f scale = transform->GetLossyScale();
    NavMeshAgentParams params;
    // The larger horizontal scale counts, whatever its sign: radius 0.5 under a scale of (2, 1,
    // -3) becomes 1.5.
    params.radius = std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kMinimumSize);
    params.height = std::max(m_Height * std::fabs(scale.y), kMinimumSize);
    params.maxSpeed = m_Speed;
    params.maxAcceleration = m_Acceleration;
    // The scale is reversed for the crowd: an avoidance priority of 0 becomes 99, and 50 becomes
    // 49.
    params.priority = 99 - m_AvoidancePriority;
    params.obstacleAvoidanceType = m_ObstacleAvoidanceType;
    params.walkableMask = m_WalkableMask;
    params.updateFlags = kBaseUpdateFlags;
    if (m_ObstacleAvoidanceType != 0)
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (m_FirstOption)
        params.updateFlags |= kCrowdFlagOptionA;
    if (m_SecondOption)
        params.updateFlags |= kCrowdFlagOptionB;
    const NavMeshLayers* layers = GetNavMeshLayers();
    for (int area = 0; area < kNavMeshAreaCount; ++area)
        params.areaCosts[static_cast<std::size_t>(area)] = layers != nullptr ? layers->GetLayerCost(area) : 1.0f;

    // The foot lies the base offset below the origin in local space. UpdateTransform does the
    // reverse, placing this same local point on the crowd's position.
    const Vector3f foot = transform->TransformPointThroughHierarchy(Vector3f(0.0f, -m_BaseOffset, 0.0f));
    m_CrowdIndex = crowd->AddAgent(&foot.x, params);
    if (m_CrowdIndex < 0)
    {
        m_CrowdIndex = -1;
        LogWarning("Failed to create agent because it is not close enough to the NavMesh", GetContextID());
        return;
    }
    const dtCrowdAgent* agent = crowd->GetAgent(m_CrowdIndex);
    // A new agent's target is the place where it stands, so a first destination in the same
    // polygon adjusts that target instead of requesting a new one.
    m_TargetPolygon = static_cast<int>(agent->corridor.getFirstPoly());
    m_Destination = Vector3f(agent->npos[0], agent->npos[1], agent->npos[2]);
    // Infinity marks the yaw as unknown until TurnTowardVelocity reads it from the transform.
    m_Yaw = std::numeric_limits<float>::infinity();
}

void NavMeshAgent::RemoveAgent()
{
    if (IsInCrowd() && m_Manager != nullptr && m_Manager->GetCrowd() != nullptr)
        m_Manager->GetCrowd()->RemoveAgent(m_CrowdIndex);
    m_CrowdIndex = -1;
    m_TargetPolygon = -1;
}

bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    if (!IsInCrowd())
    {
        LogError("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
                 GetContextID());
        return false;
    }
    NavMeshCrowd& crowd = *m_Manager->GetCrowd();
    // A target that is no point at all is nowhere near the mesh.
    if (!IsFinite(target))
        return false;
    dtPolyRef polygon = 0;
    float nearest[3];
    // The search can succeed and still find no polygon within the extents, so the reference is
    // checked as well.
    if (dtStatusFailed(crowd.GetNavMeshQuery()->findNearestPoly(
            &target.x, crowd.GetQueryExtents(), crowd.GetAgentFilter(m_CrowdIndex), &polygon, nearest)) ||
        polygon == 0)
        return false;
    // Another polygon needs a new path request; a point within the current target polygon just
    // moves the target.
    if (m_TargetPolygon == -1 || static_cast<dtPolyRef>(m_TargetPolygon) != polygon)
    {
        if (!crowd.RequestMoveTarget(m_CrowdIndex, polygon, nearest))
            return false;
        m_TargetPolygon = static_cast<int>(polygon);
    }
    else if (!crowd.AdjustMoveTarget(m_CrowdIndex, polygon, nearest))
    {
        return false;
    }
    // The snapped point is kept, not the one asked for, and Repath uses it later.
    m_Destination = Vector3f(nearest[0], nearest[1], nearest[2]);
    m_State &= ~kStopped;
    return true;
}

float NavMeshAgent::GetRemainingDistance() const
{
    if (!IsInCrowd())
    {
        LogError("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.",
                 GetContextID());
        return std::numeric_limits<float>::infinity();
    }
    return m_Manager->GetCrowd()->GetRemainingDistance(m_CrowdIndex);
}

Vector3f NavMeshAgent::GetPosition() const
{
    // In the crowd this is the foot point on the mesh; outside it is the transform's origin, so
    // the two can differ by the base offset.
    if (IsInCrowd())
    {
        const dtCrowdAgent* agent = m_Manager->GetCrowd()->GetAgent(m_CrowdIndex);
        return {agent->npos[0], agent->npos[1], agent->npos[2]};
    }
    const Transform* transform = GetTransform();
    return transform != nullptr ? transform->GetPosition() : Vector3f();
}

Vector3f NavMeshAgent::GetVelocity() const
{
    if (!IsInCrowd())
        return {};
    const dtCrowdAgent* agent = m_Manager->GetCrowd()->GetAgent(m_CrowdIndex);
    return {agent->vel[0], agent->vel[1], agent->vel[2]};
}

void NavMeshAgent::Stop(bool stopUpdates)
{
    // The crowd learns of the stop at the next Update. With stopUpdates the transform also ceases
    // to turn, until UpdateStoppingState sees that kStopped is gone.
    m_State |= kStopped;
    if (stopUpdates)
        m_State |= kStoppedUpdates;
}

void NavMeshAgent::Resume()
{
    m_State &= ~kStopped;
}

void NavMeshAgent::Update(float deltaTime)
{
    if (!IsInCrowd())
        return;
    const float remaining = GetRemainingDistance();
    UpdateStoppingState(remaining);
    if (m_AutoRepath)
        Repath(remaining);
    UpdateTransform(deltaTime);
}

void NavMeshAgent::UpdateStoppingState(float remaining)
{
    NavMeshCrowd& crowd = *m_Manager->GetCrowd();
    const dtCrowdAgent* agent = crowd.GetAgent(m_CrowdIndex);
    const dtPathCorridor& corridor = agent->corridor;
    // A link as the last corner ahead means there is still a way to go, even if the corridor is
    // down to one polygon.
    const bool pendingOffMesh =
        agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    const bool hasPath = m_TargetPolygon != -1 && (corridor.getPathCount() > 1 || pendingOffMesh);
    // The stopping distance halts an agent just while polygons or a link lie ahead. With a
    // stopping distance of 2 and 1.5 remaining, a corridor of three polygons halts it, while a
    // single polygon without a link lets it go on to the target point.
    if (remaining < m_StoppingDistance && hasPath)
        m_State |= kWithinStoppingDistance;
    else
        m_State &= ~kWithinStoppingDistance;
    if ((m_State & kStopped) == 0)
        m_State &= ~kStoppedUpdates;
    crowd.SetHalted(m_CrowdIndex, (m_State & (kStopped | kWithinStoppingDistance)) != 0);
}

void NavMeshAgent::Repath(float remaining)
{
    NavMeshCrowd& crowd = *m_Manager->GetCrowd();
    const dtCrowdAgent* agent = crowd.GetAgent(m_CrowdIndex);
    const std::uint8_t pathState = crowd.GetPathState(m_CrowdIndex);
    bool again = (pathState & kPathRequested) == 0;
    if (!again)
    {
        // A partial path is asked for again once the agent is near its end, is not crossing a
        // link, and the corridor does not already end in the target polygon.
        again = agent->state != DT_CROWDAGENT_STATE_OFFMESH && (pathState & kPathPartial) != 0 &&
                (agent->targetRef == 0 || agent->targetRef != agent->corridor.getLastPoly()) &&
                remaining <= crowd.GetRepathDistance(m_CrowdIndex);
    }
    if (!again)
        return;
    // Forces SetDestination to request a new path; with the old polygon kept it could merely
    // adjust the target.
    m_TargetPolygon = -1;
    // Failing here leaves the agent where it is; the next frame asks again.
    const bool stopped = (m_State & kStopped) != 0;
    // Success clears kStopped, so a stop set earlier is put back afterwards.
    SetDestination(m_Destination);
    if (stopped)
        m_State |= kStopped;
}

void NavMeshAgent::UpdateTransform(float deltaTime)
{
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return;
    const dtCrowdAgent* agent = m_Manager->GetCrowd()->GetAgent(m_CrowdIndex);
    if ((m_State & kUpdatePosition) != 0)
        transform->MoveLocalPointTo(Vector3f(agent->npos[0], agent->npos[1], agent->npos[2]),
                                    Vector3f(0.0f, -m_BaseOffset, 0.0f));
    if ((m_State & kUpdateRotation) != 0 && (m_State & kStoppedUpdates) == 0)
        TurnTowardVelocity(*transform, deltaTime);
}

void NavMeshAgent::TurnTowardVelocity(Transform& transform, float deltaTime)
{
    const dtCrowdAgent* agent = m_Manager->GetCrowd()->GetAgent(m_CrowdIndex);
    if (std::isinf(m_Yaw))
    {
        const Vector3f forward = RotateVector(transform.GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
        // Yaw 0 faces along +z and a quarter turn faces along +x, hence x before z.
        m_Yaw = std::atan2(forward.x, forward.z);
    }
    const float vx = agent->vel[0];
    const float vz = agent->vel[2];
    const float speedSquared = vx * vx + vz * vz;
    if (!(speedSquared > kTurnSpeedSquared))
        return;
    const float target = std::atan2(vx, vz);
    const float delta = WrapAngle(target - m_Yaw);
    const float angularSpeed = m_AngularSpeed * std::numbers::pi_v<float> / 180.0f;
    // The rate falls as the difference shrinks, so the turn eases out, and the angular speed caps
    // it. A difference of 0.5 radians at speed 3 gives 2 radians a second, under a cap of 120
    // degrees (about 2.09); a frame of 0.02 seconds turns 0.04.
    const float turn = deltaTime * std::min(angularSpeed, std::fabs(delta) * (std::sqrt(speedSquared) + 1.0f));
    m_Yaw = TurnYawToward(m_Yaw, target, turn);
    // The rotation is rebuilt from yaw alone, so any pitch or roll of the transform is lost.
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), m_Yaw));
}
