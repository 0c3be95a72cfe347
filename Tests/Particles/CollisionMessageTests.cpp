// The end of a frame sends the collision messages of every system; a handler may destroy any system meanwhile.
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectClass.h"
#include "Objects/ObjectRegistry.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// On the first collision message it hears, destroys the game objects it was given.
class CollisionDestroyer final : public Component
{
    // The ID 215 is repeated in the test's AddComponent call, whose result is cast to this type
    // unchecked, so the two must change together.
    DECLARE_OBJECT_CLASS_WITH_ID(CollisionDestroyer, Component, ClassID{215}, false)

public:
    explicit CollisionDestroyer(MemoryLabel label) : Super(label) {}

    // Passed as the initialize hook in RegisterTestClasses. The receiver belongs to the class, so
    // the lambda captures nothing and finds its instance through `self`.
    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnParticleCollision,
                                             [](Object& self, MessageID, const MessageArgument&) {
                                                 auto& destroyer = static_cast<CollisionDestroyer&>(self);
                                                 ++destroyer.heard;
                                                 // Copied and cleared before anything is destroyed: a
                                                 // message that arrives during the loop finds no
                                                 // victims left, and the loop never walks a vector
                                                 // that is changing.
                                                 const std::vector<InstanceID> victims = destroyer.victims;
                                                 destroyer.victims.clear();
                                                 for (const InstanceID id : victims)
                                                 {
                                                     // Each ID is looked up just before use, because
                                                     // destroying one victim may already have removed a
                                                     // later one; a null result is skipped.
                                                     if (Object* victim = FindObjectInMemory(id))
                                                         DestroyObjectImmediate(victim);
                                                 }
                                             });
    }

    std::vector<InstanceID> victims;
    // Goes up on every message, also once `victims` is empty, so a message from a system that
    // should be gone would show.
    int heard = 0;
};

class CollisionMessageTest : public PhysicsTest
{
protected:
    void RegisterTestClasses() override
    {
        PhysicsTest::RegisterTestClasses();
        RegisterParticleClasses();
        RegisterObjectClass<CollisionDestroyer>({.initialize = CollisionDestroyer::InitializeClass});
    }

    // A system that logs hits, with one hit on `body` waiting from the last frame.
    ParticleSystem& MakeHitSystem(const char* name, const Component& body)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        auto& system = *static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
        system.GetCollisionModule().collisionMessages = true;
        system.GetParticles().SetLogsHits(true);
        ParticleHitRecord hit;
        // The wall stands as both collider and body, so the hit names the same instance twice.
        hit.colliderInstanceID = body.GetInstanceID();
        hit.bodyInstanceID = body.GetInstanceID();
        system.GetParticles().hitLog.Add(hit);
        system.GetRunState().isRunning = true;
        return system;
    }
};

TEST_F(CollisionMessageTest, AHandlerThatDestroysOtherSystemsEndsNoFrame)
{
    BoxCollider& wall = MakeBox("Wall", {0, 0, 2}, {4, 4, 0.2f});
    // Sits on the wall's own game object, the one that the logged hits name.
    auto& destroyer = *static_cast<CollisionDestroyer*>(AddComponent(*wall.GetGameObject(), ClassID{215}));
    ParticleSystem& first = MakeHitSystem("First", wall);
    ParticleSystem& second = MakeHitSystem("Second", wall);
    ParticleSystem& third = MakeHitSystem("Third", wall);
    // Taken while the system is alive; after EndUpdateAll the reference `second` dangles and only
    // the ID may be used.
    const InstanceID secondID = second.GetInstanceID();
    RunOpeningFrames();
    for (ParticleSystem* system : {&first, &second, &third})
        system->Play();
    // Without three active systems here, the empty list expected at the end would prove nothing.
    ASSERT_EQ(ParticleSystem::GetActiveList().size(), 3u);
    // The first message destroys every system, itself included; the others are not told.
    for (ParticleSystem* system : {&first, &second, &third})
        destroyer.victims.push_back(system->GetGameObject()->GetInstanceID());

    BeginFrameAfter(0.02);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(FindObjectInMemory(secondID), nullptr);
    EXPECT_TRUE(ParticleSystem::GetActiveList().empty());
    // Three hits were waiting, one in each system. The first delivery destroys all three systems,
    // so the count stays at 1 instead of reaching 3.
    EXPECT_EQ(destroyer.heard, 1);
}
} // namespace
