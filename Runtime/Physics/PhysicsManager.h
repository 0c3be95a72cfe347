// The global manager of physics: the project's physics settings, the fixed-step hooks of the frame loop and the ray
// queries over every collider in the world. Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"
#include "Objects/PPtr.h"
#include "Physics/KitMaterial.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/RaycastHit.h"

#include "Core/Math/Vector3f.h"

#include "Physics/Collision.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

// A pair of colliders that touched in a step. For a trigger pair collider 0 is the trigger.
struct PhysicsPair
{
    bool trigger = false;
    Collision record;
};
using PhysicsPairs = std::map<std::pair<InstanceID, InstanceID>, PhysicsPair>;

class PhysicsManager final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager)

public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    // The material table's entry of every surface whose collider names no material of its own.
    static constexpr int kDefaultMaterialIndex = 0;

    explicit PhysicsManager(MemoryLabel label);
    ~PhysicsManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void ResetDefaults() override;

    // Applies gravity and the default material.
    void OnLoaded(LoadMode mode) override;

    // The frame loop's hooks.
    void OnFirstFixedStep() override;
    void OnFixedStep() override;
    void OnAfterFixedSteps() override;
    void OnTimeStopped() override;
    // Called by the level loader once the last level's objects are gone: when nothing is left in the world, the world
    // is made anew, the physic materials take new entries, and the settings are applied again.
    void FrameHook23() override;

    // One step of `deltaTime` and its messages; collision detection alone when it is 0.
    void Simulate(float deltaTime);

    // A joint that broke in the step, owned by the component of `owner` (kNoInstanceID for none). Delivered with the
    // step's other messages: "OnJointBreak" to the owner's active game object, then the owner is destroyed.
    void ReportJointBreak(float impulse, InstanceID owner);

    // The simulation, null when it could not start.
    btDiscreteDynamicsWorld* GetKitWorld() const;

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    float GetSleepVelocity() const { return m_SleepVelocity; }
    float GetSleepAngularVelocity() const { return m_SleepAngularVelocity; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    // Given to each body as it is made; read settings are kept within 1 to 100.
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    // Contacts that meet slower than this do not bounce.
    float GetBounceThreshold() const { return m_BounceThreshold; }
    void SetBounceThreshold(float threshold);
    // How deep shapes may sink into each other before they are pushed apart.
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    void SetMinPenetrationForPenalty(float depth);

    // The material table. A new entry takes the first free index after the default and the two frictionless ones;
    // an index that names no entry reads as the default material, and the colliders of an entry given back take it.
    int CreateKitMaterial(const KitMaterial& material);
    void LoadKitMaterial(int index, const KitMaterial& material);
    void ReleaseKitMaterial(int index);
    const KitMaterial& GetKitMaterial(int index) const;
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);
    // `m_DefaultMaterial` when it resolves, else friction 0.6 and no bounce, into entry 0.
    void ApplyDefaultMaterial();

    // Only entry min(a, b) is read: bit max(a, b) of it.
    bool GetLayersCollide(int a, int b) const;
    // A stored matrix shorter than 32 entries is padded with entries that collide with every layer; a longer one is
    // cut to 32.
    void SetLayerCollisionMatrix(const std::vector<std::uint32_t>& matrix);
    const std::array<std::uint32_t, kLayerCount>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // The nearest hit along a unit direction within `distance` (which may be infinite), among the colliders whose
    // layers are in `layerMask`.
    bool Raycast(const PhysicsRay& ray, float distance, RaycastHit& hit, std::uint32_t layerMask) const;
    // Every hit, in the order the colliders entered the world. The list holds until the next call.
    const std::vector<RaycastHit>& RaycastAll(const PhysicsRay& ray, float distance, std::uint32_t layerMask);
    bool RaycastAny(const PhysicsRay& ray, float distance, std::uint32_t layerMask) const;
    // The first collider that a capsule (the segment point1-point2 grown by `radius`) meets when it moves along the
    // unit `direction` for `distance`; an infinite distance goes 1000000. A collider the capsule already overlaps is
    // met at distance 0. A negative or non-finite radius meets nothing.
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float distance, RaycastHit& hit, std::uint32_t layerMask) const;

private:
    struct Kit;

    // A new world with the first three materials, which replaces the old one.
    void CreateScene();
    // The bounce threshold, the skin width and the solver iterations, into the world.
    void ApplyKitSettings();
    // Every physic material gives its entry of the table back.
    void ReleasePhysicMaterials();
    void SyncColliders();
    PhysicsPairs FindPairs() const;
    void DeliverMessages(const PhysicsPairs& pairs);

    template <class Visit>
    void VisitHits(const PhysicsRay& ray, float distance, std::uint32_t layerMask, Visit&& visit) const;

    Vector3f m_Gravity{0.0f, -9.81f, 0.0f};
    PPtr<PhysicMaterial> m_DefaultMaterial;
    bool m_RaycastsHitTriggers = true;
    int m_SolverIterationCount = 6;
    float m_BounceThreshold = 2.0f;
    float m_SleepVelocity = 0.15f;
    float m_SleepAngularVelocity = 0.14f;
    float m_MaxAngularVelocity = 7.0f;
    float m_MinPenetrationForPenalty = 0.01f;
    std::array<std::uint32_t, kLayerCount> m_LayerCollisionMatrix;
    std::vector<RaycastHit> m_RaycastAllHits;
    std::unique_ptr<Kit> m_Kit;
    // The touching pairs of the last step, by the instance IDs of their two colliders.
    PhysicsPairs m_Pairs;
    struct BrokenJoint
    {
        float impulse;
        InstanceID owner;
    };
    std::vector<BrokenJoint> m_BrokenJoints;
};

// Null while no physics manager is loaded.
PhysicsManager* GetPhysicsManager();

void RegisterPhysicsClasses();
