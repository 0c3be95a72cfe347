// The world's force sources acting on particles, from the wind-zone list.
#include "Graphics/Shaders/WindZoneList.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Transform.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"
#include "Tests/Support/ObjectTest.h"

#include <gtest/gtest.h>

namespace
{
class ExternalForcesModuleTest : public ObjectTest
{
protected:
    WindZone& AddZone(const Vector3f& position, std::int32_t mode, float radius, float strength)
    {
        Transform* transform = CreateGameObjectWithTransform("Zone").GetTransform();
        transform->SetPosition(position);
        m_Zones.push_back(std::make_unique<WindZone>());
        WindZone& zone = *m_Zones.back();
        zone.transform = transform;
        zone.mode = mode;
        zone.radius = radius;
        zone.windMain = strength;
        GetWindZoneList().push_back(zone.node);
        return zone;
    }

    std::vector<std::unique_ptr<WindZone>> m_Zones;
    ParticleMainSettings m_Settings;
    ParticleRunState m_State;
    ExternalForcesModule m_Module;
};

TEST_F(ExternalForcesModuleTest, WithoutZonesNothingMoves)
{
    ParticleBuffer particles;
    AddTestParticle(particles, {.motion = {1, 2, 3}});
    m_Module.GatherSources(m_Settings, m_State);
    EXPECT_TRUE(m_State.forceSources.empty());
    m_Module.AddForces(m_Settings, m_State, particles, 0, 1, 0.1f);
    EXPECT_EQ(particles.motion[0], Vector3f(1, 2, 3));
}

TEST_F(ExternalForcesModuleTest, AZoneOfAKindNeitherDirectionalNorSphericalPushesNothing)
{
    AddZone(Vector3f::kZero, 2, 100.0f, 5.0f);
    m_Module.GatherSources(m_Settings, m_State);
    ASSERT_EQ(m_State.forceSources.size(), 1u);
    ParticleBuffer particles;
    AddTestParticle(particles, {.place = {3, 0, 0}, .motion = {1, 2, 3}});
    m_State.boundsMin = {-10, -10, -10};
    m_State.boundsMax = {10, 10, 10};
    m_Module.AddForces(m_Settings, m_State, particles, 0, 1, 0.1f);
    EXPECT_EQ(particles.motion[0], Vector3f(1, 2, 3));
}

TEST_F(ExternalForcesModuleTest, DirectionalZonesPushAlongTheirAxisAndPulse)
{
    WindZone& zone = AddZone({5, 5, 5}, WindZone::kDirectional, 0.0f, 2.0f);
    const_cast<Transform*>(zone.transform)->SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, kPi / 2.0f));
    m_Module.multiplier = 0.5f;
    m_Module.GatherSources(m_Settings, m_State);
    ASSERT_EQ(m_State.forceSources.size(), 1u);
    EXPECT_EQ(m_State.forceSources[0].position, Vector3f(5, 5, 5));
    // Under a moved parent the source sits where the zone is in the world.
    Transform* holder = CreateGameObjectWithTransform("Holder").GetTransform();
    holder->SetPosition({1, 2, 3});
    Transform* zoneTransform = const_cast<Transform*>(zone.transform);
    ASSERT_TRUE(zoneTransform->SetParent(holder, ReparentMode::KeepLocalValues));
    m_Module.GatherSources(m_Settings, m_State);
    EXPECT_EQ(m_State.forceSources[0].position, Vector3f(6, 7, 8));

    ParticleBuffer particles;
    AddTestParticle(particles, {});
    m_Module.AddForces(m_Settings, m_State, particles, 0, 1, 0.1f);
    EXPECT_NEAR(particles.motion[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(particles.motion[0].z, 0.0f, 1e-6f);
    // In a system that moves with its transform, turned a quarter about z, world +x is local -y.
    m_State.worldToLocal.SetTRInverse(Vector3f::kZero, AxisAngleToQuaternion(Vector3f::kZAxis, kPi / 2.0f));
    particles.motion[0] = Vector3f::kZero;
    m_Module.AddForces(m_Settings, m_State, particles, 0, 1, 0.1f);
    EXPECT_NEAR(particles.motion[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(particles.motion[0].y, -0.1f, 1e-6f);

    // At time 0 the three waves of the pulse are at their top: 1 + 0.5 * 0.333 * 3 of the main strength.
    zone.windMain = 1.0f;
    zone.windPulseMagnitude = 0.5f;
    zone.windPulseFrequency = 1.0f;
    m_Module.GatherSources(m_Settings, m_State);
    EXPECT_FLOAT_EQ(m_State.forceSources[0].strength, 1.4995f);
    ExternalForcesModule::ReleaseSources(m_State);
    EXPECT_TRUE(m_State.forceSources.empty());
}

TEST_F(ExternalForcesModuleTest, SphericalZonesPullWithinTheirRadius)
{
    AddZone(Vector3f::kZero, WindZone::kSpherical, 10.0f, 1.0f);
    m_Settings.moveWithTransform = false;
    m_Module.GatherSources(m_Settings, m_State);
    ParticleBuffer particles;
    for (const Vector3f& place : {Vector3f(5, 0, 0), Vector3f(0, 10, 0), Vector3f(0, 0, 12), Vector3f::kZero})
        AddTestParticle(particles, {.place = place});
    m_State.boundsMin = {-1, -1, -1};
    m_State.boundsMax = {5, 10, 12};
    m_Module.AddForces(m_Settings, m_State, particles, 0, 4, 0.1f);
    EXPECT_NEAR(particles.motion[0].x, -0.075f, 1e-6f);
    EXPECT_EQ(particles.motion[1], Vector3f::kZero);
    EXPECT_EQ(particles.motion[2], Vector3f::kZero);
    EXPECT_EQ(particles.motion[3], Vector3f::kZero);

    // Just off the centre a particle is pulled at almost full strength; a box 6 away is within the radius of 10.
    ParticleBuffer near;
    AddTestParticle(near, {.place = {5e-5f, 0, 0}});
    AddTestParticle(near, {.place = {7, 0, 0}});
    m_State.boundsMin = {6, 0, 0};
    m_State.boundsMax = {20, 1, 1};
    m_Module.AddForces(m_Settings, m_State, near, 0, 2, 0.1f);
    EXPECT_NEAR(near.motion[0].x, -0.1f, 1e-6f);
    EXPECT_NEAR(near.motion[1].x, -0.1f * (1.0f - 0.49f), 1e-6f);

    // A system whose box the sphere does not touch feels nothing.
    m_State.boundsMin = {20, 20, 20};
    m_State.boundsMax = {30, 30, 30};
    particles.motion[0] = Vector3f::kZero;
    m_Module.AddForces(m_Settings, m_State, particles, 0, 1, 0.1f);
    EXPECT_EQ(particles.motion[0], Vector3f::kZero);

    // In a system that moves with its transform the zone is taken into the system's space.
    m_Settings.moveWithTransform = true;
    m_State.boundsMin = {-20, -20, -20};
    m_State.boundsMax = {20, 20, 20};
    m_State.worldToLocal.SetTranslate({0, -5, 0});
    m_Module.AddForces(m_Settings, m_State, particles, 0, 1, 0.1f);
    // From (5, 0, 0) the zone at local (0, -5, 0) is 7.07 away: half strength, along the diagonal.
    EXPECT_NEAR(particles.motion[0].y, -0.05f * 0.7071068f, 1e-6f);
}
} // namespace
