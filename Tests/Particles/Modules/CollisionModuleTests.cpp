// Particles bouncing off planes and off the physics world's colliders.
#include "Particles/Modules/CollisionModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"
#include "Tests/Physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
class CollisionModuleTest : public PhysicsTest
{
protected:
    void RegisterTestClasses() override
    {
        PhysicsTest::RegisterTestClasses();
        RegisterParticleClasses();
    }

    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_System = CreateObject<ParticleSystem>();
        m_Settings.moveWithTransform = false;
    }

    // A plane through `position` whose normal is the transform's up axis, turned by `degreesAboutZ`.
    PPtr<Transform> MakePlane(const Vector3f& position, float degreesAboutZ = 0.0f)
    {
        Transform* transform = CreateGameObjectWithTransform("Plane").GetTransform();
        transform->SetPosition(position);
        transform->SetRotation(AxisAngleToQuaternion(Vector3f::kZAxis, degreesAboutZ * kPi / 180.0f));
        return PPtr<Transform>(transform);
    }

    ParticleBuffer& Particles() { return m_System->GetParticles(); }

    void Collide(CollisionModule& module, float dt)
    {
        module.BuildPlanes(m_State, m_Settings);
        module.Collide(*m_System, m_Settings, m_State, Particles(), 0, dt);
        CollisionModule::ReleasePlanes(m_State);
    }

    ParticleSystem* m_System = nullptr;
    ParticleMainSettings m_Settings;
    ParticleRunState m_State;
};

TEST_F(CollisionModuleTest, StoredFactorsAreClamped)
{
    CollisionModule module;
    module.bounce = 3.0f;
    module.particleRadius = 0.0f;
    module.dampen = -0.5f;
    module.energyLossOnCollision = std::nanf("");
    module.voxelSize = 0.0f;
    module.Validate();
    EXPECT_EQ(module.bounce, 2.0f);
    EXPECT_EQ(module.particleRadius, 0.01f);
    EXPECT_EQ(module.dampen, 0.0f);
    EXPECT_EQ(module.energyLossOnCollision, 0.0f);
    EXPECT_EQ(module.voxelSize, CollisionModule::kMinVoxelSize);
    module.voxelSize = std::numeric_limits<float>::infinity();
    module.Validate();
    EXPECT_EQ(module.voxelSize, 0.5f);
}

TEST_F(CollisionModuleTest, AParticleBouncesOffAPlaneAtItsRadius)
{
    // Moved back along its velocity to the radius shell at (0, 0.01, 0), then reflected with half the bounce.
    CollisionModule module;
    module.planes[0] = MakePlane(Vector3f::kZero);
    module.bounce = 0.5f;
    AddTestParticle(Particles(), {.place = {0, -0.1f, 0}, .motion = {0, -1, 0}});
    Collide(module, 0.1f);
    EXPECT_NEAR(Particles().place[0].y, 0.065f, 1e-6f);
    EXPECT_NEAR(Particles().motion[0].y, 0.5f, 1e-6f);
    EXPECT_EQ(Particles().place[0].x, 0.0f);

    struct Case
    {
        float dampen;
        float bounce;
        Vector3f expectedMotion;
    };
    for (const Case& c : {Case{0.0f, 1.0f, {1, 2, 0}}, Case{0.0f, 0.0f, {1, 0, 0}}, Case{1.0f, 1.0f, {0, 0, 0}}})
    {
        Particles().Resize(0);
        module.dampen = c.dampen;
        module.bounce = c.bounce;
        AddTestParticle(Particles(), {.place = {0, 0.005f, 0}, .motion = {1, -2, 0}});
        Collide(module, 0.1f);
        ASSERT_EQ(Particles().GetCount(), 1u);
        EXPECT_NEAR(Particles().motion[0].x, c.expectedMotion.x, 1e-6f);
        EXPECT_NEAR(Particles().motion[0].y, c.expectedMotion.y, 1e-6f);
    }
    // Stopped dead, the particle rests at the contact point.
    EXPECT_NEAR(Particles().place[0].y, 0.01f, 1e-6f);

    // The whole velocity bounces; the step's extra motion stays as the modules set it, so the total leaves at (0, 2).
    Particles().Resize(0);
    module.dampen = 0.0f;
    module.bounce = 1.0f;
    AddTestParticle(Particles(), {.place = {0, 0.005f, 0}, .motion = {0, -1, 0}, .extraMotion = {0, -1, 0}});
    Collide(module, 0.1f);
    EXPECT_NEAR(Particles().motion[0].y, 3.0f, 1e-6f);
    EXPECT_EQ(Particles().extraMotion[0].y, -1.0f);
}

TEST_F(CollisionModuleTest, TheFirstPlaneWithinReachWinsAndPlanesLogNoHits)
{
    CollisionModule module;
    module.collisionMessages = true;
    // A floor, and a wall facing +x at x = 1 that the particle is far behind, so also within. Along the wall the
    // particle would not move toward it.
    module.planes[1] = MakePlane(Vector3f::kZero);
    module.planes[3] = MakePlane({1, 0, 0}, -90.0f);
    module.planes[4] = PPtr<Transform>(InstanceID{123456});
    AddTestParticle(Particles(), {.place = {0.5f, -0.1f, 0}, .motion = {0, -1, 0}});
    Collide(module, 0.1f);
    EXPECT_GT(Particles().motion[0].y, 0.0f);
    EXPECT_TRUE(Particles().hitLog.GetCurrent().empty());
}

TEST_F(CollisionModuleTest, LostLifeAndSlownessKill)
{
    CollisionModule module;
    module.planes[0] = MakePlane(Vector3f::kZero);
    module.energyLossOnCollision = 1.0f;
    AddTestParticle(Particles(), {.place = {0, -0.1f, 0}, .motion = {0, -1, 0}, .age = 0.1f});
    AddTestParticle(Particles(), {.place = {0, 5, 0}, .motion = {0, -1, 0}, .age = 0.1f});
    Collide(module, 0.1f);
    ASSERT_EQ(Particles().GetCount(), 1u);
    EXPECT_EQ(Particles().place[0].y, 5.0f);

    // The last particle, moved into a dead one's slot, collides with its own plane: a newborn behind a wall facing
    // +x, which survives the loss of one whole life.
    Particles().Resize(0);
    module.planes[1] = MakePlane({-1, 5, 0}, -90.0f);
    AddTestParticle(Particles(), {.place = {5, -0.1f, 0}, .motion = {0, -1, 0}, .age = 0.1f});
    AddTestParticle(Particles(), {.place = {-1.1f, 5, 0}, .motion = {-1, 0, 0}});
    Collide(module, 0.1f);
    ASSERT_EQ(Particles().GetCount(), 1u);
    EXPECT_NEAR(Particles().motion[0].x, 1.0f, 1e-5f);
    module.planes[1] = PPtr<Transform>();
    Particles().Resize(0);
    AddTestParticle(Particles(), {.place = {0, 5, 0}, .motion = {0, -1, 0}, .age = 0.1f});

    module.energyLossOnCollision = 0.0f;
    module.minKillSpeed = 0.6f;
    module.bounce = 0.5f;
    AddTestParticle(Particles(), {.place = {0, -0.1f, 0}, .motion = {0, -1, 0}});
    Collide(module, 0.1f);
    EXPECT_EQ(Particles().GetCount(), 1u);
    module.minKillSpeed = 0.0f;
    AddTestParticle(Particles(), {.place = {0, -0.1f, 0}, .motion = {0, -0.01f, 0}});
    Collide(module, 0.1f);
    EXPECT_EQ(Particles().GetCount(), 2u);
}

TEST_F(CollisionModuleTest, WorldHitsBounceAndAreLoggedByCollider)
{
    BoxCollider& wall = MakeBox("Wall", {0, 0, 2}, {4, 4, 0.2f});
    CollisionModule module;
    // Any type but planes collides with the world.
    module.type = 2;
    module.collisionMessages = true;
    // Crossed the wall's face at z = 1.9 during the step.
    AddTestParticle(Particles(), {.place = {0, 0, 2.0f}, .motion = {0, 0, 2}});
    AddTestParticle(Particles(), {.place = {3, 3, 0}, .motion = {0, 0, 2}});
    Collide(module, 0.1f);
    EXPECT_NEAR(Particles().motion[0].z, -2.0f, 1e-5f);
    // The contact is kept 1e-5 in front of the face, so the reflection ends twice that short of 1.8.
    EXPECT_NEAR(Particles().place[0].z, 1.8f - 2e-5f, 2e-6f);
    EXPECT_EQ(Particles().motion[1].z, 2.0f);
    ASSERT_EQ(Particles().hitLog.GetCurrent().size(), 1u);
    const ParticleHitRecord& hit = Particles().hitLog.GetCurrent()[0];
    EXPECT_NEAR(hit.position.z, 1.9f - 1e-5f, 1e-6f);
    EXPECT_EQ(hit.colliderInstanceID, wall.GetInstanceID());
    EXPECT_EQ(hit.bodyInstanceID, wall.GetInstanceID());
    EXPECT_EQ(hit.normal, Vector3f(0, 0, -1));
    EXPECT_EQ(hit.velocity, Vector3f(0, 0, 2));
}

TEST_F(CollisionModuleTest, AStepsHitsAreLoggedInTheOrderOfTheirBodies)
{
    BoxCollider& near = MakeBox("Near", {0, 0, 2}, {1, 1, 0.2f});
    BoxCollider& far = MakeBox("Far", {5, 0, 2}, {1, 1, 0.2f});
    CollisionModule module;
    module.type = 2;
    module.collisionMessages = true;
    // Far, near, far in particle order: the messages go out once for each body only when equal bodies are adjacent.
    for (const float x : {5.0f, 0.0f, 5.2f})
        AddTestParticle(Particles(), {.place = {x, 0, 2.0f}, .motion = {0, 0, 2}});
    Collide(module, 0.1f);
    std::vector<InstanceID> bodies;
    for (const ParticleHitRecord& hit : Particles().hitLog.GetCurrent())
        bodies.push_back(hit.bodyInstanceID);
    std::vector<InstanceID> expected = {near.GetInstanceID(), far.GetInstanceID(), far.GetInstanceID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bodies, expected);
}

TEST_F(CollisionModuleTest, AParticleLeavingACachedPlanesSideDoesNotCollideWithIt)
{
    // A slope through the origin facing (0.8, 0.6, 0), steep enough that a particle heading mainly down can leave it.
    BoxCollider& slope = MakeBox("Slope", {-0.4f, -0.3f, 0}, {20, 1, 20});
    slope.GetGameObject()->GetTransform()->SetRotation(
        AxisAngleToQuaternion(Vector3f::kZAxis, -std::atan2(0.8f, 0.6f)));
    CollisionModule module;
    module.type = CollisionModule::kWorld;
    module.quality = 1;
    module.voxelSize = 0.5f;
    // A ray from (-0.2, 1.5) down finds the slope and caches it for its cell and its heading.
    AddTestParticle(Particles(), {.place = {-0.2f, 1.4f, 0}, .motion = {0, -1, 0}});
    m_State.stepRaycastBudget = 1;
    Collide(module, 0.1f);
    ASSERT_EQ(module.GetPlaneCache().GetCount(), 1u);

    // From (-0.2, 0.2), inside the slope, in that cell and heading mainly down, out through the slope's face.
    Particles().Resize(0);
    AddTestParticle(Particles(), {.place = {0.25f, -0.3f, 0}, .motion = {4.5f, -5, 0}});
    m_State.stepRaycastBudget = 0;
    Collide(module, 0.1f);
    EXPECT_EQ(Particles().motion[0], Vector3f(4.5f, -5, 0));
}

TEST_F(CollisionModuleTest, WithACacheTheRaycastWindowSweepsTheParticlesAndTheRestUseCachedPlanes)
{
    MakeBox("Floor", {0, 0, 0}, {400, 1, 400});
    CollisionModule module;
    module.type = CollisionModule::kWorld;
    module.quality = 1;
    module.voxelSize = 0.5f;
    for (int i = 0; i < 100; ++i)
        AddTestParticle(Particles(), {.place = {static_cast<float>(i), 1, 0}, .motion = {0, -1, 0}});

    for (const auto& [cursorAfter, budgetAfter] : {std::pair{30, 0}, {60, 0}, {90, 0}, {120, 20}, {30, 0}})
    {
        m_State.stepRaycastBudget = 30;
        Collide(module, 0.1f);
        EXPECT_EQ(m_State.raycastCursor, cursorAfter);
        EXPECT_EQ(m_State.stepRaycastBudget, budgetAfter);
    }
    // A pass over the particles from 50 on starts its window there when the cursor has passed the end.
    m_State.stepRaycastBudget = 30;
    m_State.raycastCursor = 120;
    module.BuildPlanes(m_State, m_Settings);
    module.Collide(*m_System, m_Settings, m_State, Particles(), 50, 0.1f);
    CollisionModule::ReleasePlanes(m_State);
    EXPECT_EQ(m_State.raycastCursor, 80);
    m_State.raycastCursor = 30;
    // Each ray reached two units, 4 cells' width, and hit the floor's top at 0.5 that the step did not reach: one
    // plane for the cell of each of the 100 particles.
    EXPECT_EQ(module.GetPlaneCache().GetCount(), 100u);

    // A second sub-step in the frame finds the budget spent and goes by the cache alone: particles right above the
    // floor in cached cells bounce.
    for (int i = 0; i < 100; ++i)
    {
        Particles().place[i] = {static_cast<float>(i), 0.45f, 0};
        Particles().motion[i] = {0, -1, 0};
    }
    m_State.stepRaycastBudget = 0;
    Collide(module, 0.1f);
    EXPECT_EQ(m_State.stepRaycastBudget, 0);
    EXPECT_NEAR(Particles().motion[0].y, 1.0f, 1e-5f);
}
} // namespace

namespace
{
// A system that simulates in its own space, moved to (0, 0, 1) and turned so that its x axis is the world's z.
TEST_F(CollisionModuleTest, InLocalSpaceRaysAndCachedPlanesGoThroughTheWorldAndHitsAreLoggedThere)
{
    BoxCollider& wall = MakeBox("Wall", {0, 0, 2}, {4, 4, 0.2f});
    m_Settings.moveWithTransform = true;
    m_State.localToWorld.SetTR({0, 0, 1}, AxisAngleToQuaternion(Vector3f::kYAxis, -kPi / 2.0f));
    Matrix4x4f::InvertGeneral3D(m_State.localToWorld, m_State.worldToLocal);
    CollisionModule module;
    module.type = CollisionModule::kWorld;
    module.collisionMessages = true;
    // World (0, 0, 2) moving along world +z: it crossed the wall's face at z = 1.9 during the step.
    AddTestParticle(Particles(), {.place = {1, 0, 0}, .motion = {2, 0, 0}});
    Collide(module, 0.1f);
    EXPECT_NEAR(Particles().motion[0].x, -2.0f, 1e-4f);
    EXPECT_NEAR(Particles().place[0].x, 0.8f, 1e-4f);
    EXPECT_NEAR(Particles().place[0].z, 0.0f, 1e-4f);
    ASSERT_EQ(Particles().hitLog.GetCurrent().size(), 1u);
    const ParticleHitRecord& hit = Particles().hitLog.GetCurrent()[0];
    EXPECT_EQ(hit.colliderInstanceID, wall.GetInstanceID());
    EXPECT_NEAR(hit.position.z, 1.9f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.velocity.z, 2.0f, 1e-5f);

    // With a cache, a ray in one step leaves the plane under the world cell of its start; a particle starting in
    // that cell the next step, with no rays left, bounces off the cached plane.
    CollisionModule cached;
    cached.type = CollisionModule::kWorld;
    cached.quality = 1;
    cached.voxelSize = 0.5f;
    Particles().Resize(0);
    AddTestParticle(Particles(), {.place = {0.2f, 0, 0}, .motion = {2, 0, 0}});
    m_State.stepRaycastBudget = 1;
    Collide(cached, 0.1f);
    EXPECT_EQ(cached.GetPlaneCache().GetCount(), 1u);
    EXPECT_NEAR(Particles().motion[0].x, 2.0f, 1e-5f);
    // From world z 1.2, in the first ray's cell, through the face to 2.2.
    Particles().place[0] = {1.2f, 0, 0};
    Particles().motion[0] = {10, 0, 0};
    m_State.stepRaycastBudget = 0;
    Collide(cached, 0.1f);
    EXPECT_NEAR(Particles().motion[0].x, -10.0f, 1e-4f);
    EXPECT_NEAR(Particles().place[0].x, 0.6f, 1e-4f);
}
} // namespace
