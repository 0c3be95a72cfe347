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
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnParticleCollision,
                                             [](Object& self, MessageID, const MessageArgument& argument) {
                                                 auto& hearer = static_cast<CollisionHearer&>(self);
                                                 hearer.heard.push_back(argument.AsObject()->GetName());
                                                 hearer.order->push_back(hearer.GetGameObject()->GetName());
                                             });
    }

    std::vector<std::string> heard;
    // Every hearer's game object name, in the order that all hearers of one test heard.
    std::vector<std::string>* order = nullptr;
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

    CollisionHearer& Hear(GameObject& gameObject)
    {
        auto& hearer = *static_cast<CollisionHearer*>(AddComponent(gameObject, ClassID{214}));
        hearer.order = &m_Order;
        return hearer;
    }

    void Frame()
    {
        BeginFrameAfter(0.02);
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }

    std::vector<std::string> m_Order;
};

TEST_F(WorldCollisionStepTest, ParticlesThatHitAColliderAreHeardOnceByBothGameObjectsSystemFirst)
{
    BoxCollider& wall = MakeBox("Wall", {0, 0, 2}, {4, 4, 0.2f});
    CollisionHearer& wallHears = Hear(*wall.GetGameObject());
    GameObject& emitter = CreateGameObjectWithTransform("Sparks");
    auto& system = *static_cast<ParticleSystem*>(AddComponent(emitter, ClassID::ParticleSystem));
    CollisionHearer& emitterHears = Hear(emitter);

    // Two particles on one path, straight along +z at 10 units a second: they hit the wall in the same step.
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSpeed.scalar = 10.0f;
    system.GetInitialModule().startLifetime.scalar = 5.0f;
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.scalar = 0.0f;
    emission.burstCount = 1;
    emission.burstCounts[0] = 2;
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.collisionMessages = true;
    RunOpeningFrames();
    system.Play();

    for (int frame = 0; frame < 20 && wallHears.heard.empty(); ++frame)
        Frame();
    ASSERT_EQ(system.GetParticleCount(), 2u);
    // One message pair for the body however many particles hit it, the system's own game object first.
    EXPECT_EQ(wallHears.heard, std::vector<std::string>{"Sparks"});
    EXPECT_EQ(emitterHears.heard, std::vector<std::string>{"Wall"});
    EXPECT_EQ(m_Order, (std::vector<std::string>{"Sparks", "Wall"}));
    // Bounced back off the wall's face at z = 1.9.
    EXPECT_LT(system.GetParticles().motion[0].z, 0.0f);
    EXPECT_LT(system.GetParticles().place[0].z, 1.9f);
    // Bounced away, they hit nothing more: a frame's hits are told once.
    Frame();
    Frame();
    EXPECT_EQ(m_Order.size(), 2u);
}

TEST_F(WorldCollisionStepTest, ALogIsHeardOncePerBodyInTheOrderOfTheirInstanceIDs)
{
    GameObject& emitter = CreateGameObjectWithTransform("Sparks");
    auto& system = *static_cast<ParticleSystem*>(AddComponent(emitter, ClassID::ParticleSystem));
    CollisionHearer& emitterHears = Hear(emitter);
    CollisionHearer& first = Hear(CreateGameObjectWithTransform("First"));
    CollisionHearer& second = Hear(CreateGameObjectWithTransform("Second"));
    const bool firstIsLower = first.GetInstanceID() < second.GetInstanceID();
    CollisionHearer& low = firstIsLower ? first : second;
    CollisionHearer& high = firstIsLower ? second : first;
    GameObject& notABody = CreateGameObjectWithTransform("NotABody");

    // Hits of two bodies in turn, and one whose ID names a game object, not a component: it sends nothing.
    ParticleBuffer& particles = system.GetParticles();
    particles.SetLogsHits(true);
    EXPECT_TRUE(particles.LogsHits());
    ParticleHitLog& log = particles.hitLog;
    for (const InstanceID body : {high.GetInstanceID(), low.GetInstanceID(), notABody.GetInstanceID(),
                                  high.GetInstanceID(), low.GetInstanceID()})
    {
        ParticleHitRecord hit;
        hit.colliderInstanceID = body;
        hit.bodyInstanceID = body;
        log.Add(hit);
    }
    ASSERT_EQ(log.GetCurrent().size(), 5u);
    EXPECT_TRUE(log.GetPrevious().empty());
    log.SortCurrent();
    for (std::size_t i = 1; i < log.GetCurrent().size(); ++i)
        EXPECT_LE(log.GetCurrent()[i - 1].bodyInstanceID, log.GetCurrent()[i].bodyInstanceID);
    log.Flip();
    EXPECT_TRUE(log.GetCurrent().empty());
    ASSERT_EQ(log.GetPrevious().size(), 5u);
    log.Dispatch(system);
    const std::string lowName = low.GetGameObject()->GetName();
    const std::string highName = high.GetGameObject()->GetName();
    EXPECT_EQ(emitterHears.heard, (std::vector<std::string>{lowName, highName}));
    EXPECT_EQ(low.heard, std::vector<std::string>{"Sparks"});
    EXPECT_EQ(high.heard, std::vector<std::string>{"Sparks"});
    EXPECT_EQ(m_Order, (std::vector<std::string>{"Sparks", lowName, "Sparks", highName}));

    // The next flip empties the told hits; switching the log off empties both arrays.
    log.Add(ParticleHitRecord{});
    log.Flip();
    EXPECT_TRUE(log.GetCurrent().empty());
    EXPECT_EQ(log.GetPrevious().size(), 1u);
    log.Add(ParticleHitRecord{});
    particles.SetLogsHits(false);
    EXPECT_FALSE(particles.LogsHits());
    EXPECT_TRUE(log.GetCurrent().empty());
    EXPECT_TRUE(log.GetPrevious().empty());
}
} // namespace
