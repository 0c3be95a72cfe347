// World collision as the frame loop runs it: particles stepped in the update jobs hit a collider, and at the end of
// the next frame both game objects hear "OnParticleCollision".
#include "Objects/ObjectClass.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CollisionHearer final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(CollisionHearer, Component, ClassID{214}, false)

public:
    explicit CollisionHearer(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(
            kClassID, Messages::kOnParticleCollision, [](Object& self, MessageID, const MessageArgument& argument) {
                static_cast<CollisionHearer&>(self).heard.push_back(argument.AsObject()->GetName());
            });
    }

    std::vector<std::string> heard;
};

class WorldCollisionStepTest : public PhysicsTest
{
protected:
    void RegisterTestClasses() override
    {
        PhysicsTest::RegisterTestClasses();
        RegisterParticleClasses();
        RegisterObjectClass<CollisionHearer>({.initialize = CollisionHearer::InitializeClass});
    }

    static CollisionHearer& Hear(GameObject& gameObject)
    {
        return *static_cast<CollisionHearer*>(AddComponent(gameObject, ClassID{214}));
    }

    void Frame()
    {
        BeginFrameAfter(0.02);
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
};

TEST_F(WorldCollisionStepTest, AParticleThatHitsAColliderIsHeardByBothGameObjects)
{
    BoxCollider& wall = MakeBox("Wall", {0, 0, 2}, {4, 4, 0.2f});
    CollisionHearer& wallHears = Hear(*wall.GetGameObject());
    GameObject& emitter = CreateGameObjectWithTransform("Sparks");
    auto& system = *static_cast<ParticleSystem*>(AddComponent(emitter, ClassID::ParticleSystem));
    CollisionHearer& emitterHears = Hear(emitter);

    // One particle, straight along +z at 10 units a second.
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSpeed.scalar = 10.0f;
    system.GetInitialModule().startLifetime.scalar = 5.0f;
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.scalar = 0.0f;
    emission.burstCount = 1;
    emission.burstCounts[0] = 1;
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.collisionMessages = true;
    RunOpeningFrames();
    system.Play();

    for (int frame = 0; frame < 20 && wallHears.heard.empty(); ++frame)
        Frame();
    ASSERT_EQ(system.GetParticleCount(), 1u);
    EXPECT_EQ(wallHears.heard, std::vector<std::string>{"Sparks"});
    EXPECT_EQ(emitterHears.heard, std::vector<std::string>{"Wall"});
    // Bounced back off the wall's face at z = 1.9.
    EXPECT_LT(system.GetParticles().motion[0].z, 0.0f);
    EXPECT_LT(system.GetParticles().place[0].z, 1.9f);
}
} // namespace
