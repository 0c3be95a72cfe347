// An agent that walks its game object over the navigation mesh: it joins the manager's crowd where its transform
// stands, walks to the destination it is given, halts within its stopping distance or when stopped, and writes the
// crowd agent's position and heading back into the transform. It refers to its transform by instance ID and leaves
// the crowd when it is destroyed. Main thread only.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Objects/PPtr.h"

#include <cstdint>
#include <limits>

class NavMeshManager;
class Transform;

class NavMeshAgent
{
public:
    // Bits of the agent's state.
    static constexpr std::uint8_t kUpdatePosition = 0x1;
    static constexpr std::uint8_t kUpdateRotation = 0x2;
    static constexpr std::uint8_t kWithinStoppingDistance = 0x4;
    static constexpr std::uint8_t kStopped = 0x8;
    static constexpr std::uint8_t kStoppedUpdates = 0x10;

    // Registers with the navigation manager, and joins the crowd when a mesh is loaded.
    explicit NavMeshAgent(Transform& transform);
    ~NavMeshAgent();
    NavMeshAgent(const NavMeshAgent&) = delete;
    NavMeshAgent& operator=(const NavMeshAgent&) = delete;

    void CreateAgent();
    void RemoveAgent();
    // Logs and answers false when the agent is not in the crowd or the target is nowhere near the mesh.
    bool SetDestination(const Vector3f& target);
    // Logs and answers +infinity when the agent is not in the crowd.
    float GetRemainingDistance() const;
    void Update(float deltaTime);

    // Halts the agent where it is; with `stopUpdates` its heading stays as it is too.
    void Stop(bool stopUpdates);
    void Resume();

    bool IsInCrowd() const { return m_CrowdIndex >= 0; }
    int GetCrowdIndex() const { return m_CrowdIndex; }
    const Vector3f& GetDestination() const { return m_Destination; }
    std::uint8_t GetState() const { return m_State; }
    // The crowd agent's position, or the transform's when not in the crowd.
    Vector3f GetPosition() const;
    Vector3f GetVelocity() const;

    // Taken when the agent joins the crowd.
    void SetRadius(float radius) { m_Radius = radius; }
    void SetHeight(float height) { m_Height = height; }
    void SetBaseOffset(float offset) { m_BaseOffset = offset; }
    void SetSpeed(float speed) { m_Speed = speed; }
    void SetAcceleration(float acceleration) { m_Acceleration = acceleration; }
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = degreesPerSecond; }
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance; }
    void SetObstacleAvoidanceType(int type) { m_ObstacleAvoidanceType = type; }
    void SetWalkableMask(std::uint32_t mask) { m_WalkableMask = mask; }
    // 0 is the most important.
    void SetAvoidancePriority(int priority) { m_AvoidancePriority = priority; }
    void SetOptionFlags(bool first, bool second);
    void SetAutoRepath(bool autoRepath) { m_AutoRepath = autoRepath; }
    void SetUpdatePosition(bool update);
    void SetUpdateRotation(bool update);

    // Called by a manager that goes before its agents.
    void ForgetManager()
    {
        m_Manager = nullptr;
        m_CrowdIndex = -1;
    }

private:
    Transform* GetTransform() const { return m_Transform.Get(); }
    int GetContextID() const;
    void UpdateStoppingState(float remaining);
    void Repath(float remaining);
    void UpdateTransform(float deltaTime);
    void TurnTowardVelocity(Transform& transform, float deltaTime);

    NavMeshManager* m_Manager = nullptr;
    PPtr<Transform> m_Transform;
    Vector3f m_Destination;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    float m_Acceleration = 8.0f;
    float m_AngularSpeed = 120.0f;
    float m_Yaw = std::numeric_limits<float>::infinity();
    float m_Speed = 3.5f;
    float m_StoppingDistance = 0.0f;
    int m_CrowdIndex = -1;
    int m_TargetPolygon = -1;
    int m_ObstacleAvoidanceType = 3;
    std::uint32_t m_WalkableMask = 0xffffffff;
    int m_AvoidancePriority = 50;
    bool m_FirstOption = false;
    bool m_SecondOption = false;
    bool m_AutoRepath = true;
    std::uint8_t m_State = kUpdatePosition | kUpdateRotation;
};

// The yaw that turns `yaw` toward `target` by at most `step` radians the short way round.
float TurnYawToward(float yaw, float target, float step);
