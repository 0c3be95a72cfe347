// The older particle path, run from code: its classes are not registered with the engine, so these tests register
// them for themselves.
#include "Objects/ObjectClass.h"
#include "Particles/Modules/Legacy/LegacyMeshEmitter.h"
#include "Particles/Modules/Legacy/ParticleAnimator.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"
#include "Particles/Modules/Legacy/WorldParticleCollider.h"
#include "Tests/Physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes down the particle collisions its game object hears, with the other game object's name.
class ParticleCollisionRecorder final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(ParticleCollisionRecorder, Component, ClassID{213}, false)

public:
    explicit ParticleCollisionRecorder(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(
            kClassID, Messages::kOnParticleCollision, [](Object& self, MessageID, const MessageArgument& argument) {
                static_cast<ParticleCollisionRecorder&>(self).heard.push_back(argument.AsObject()->GetName());
            });
    }

    std::vector<std::string> heard;
};

class LegacyParticleTest : public PhysicsTest
{
protected:
    void RegisterTestClasses() override
    {
        PhysicsTest::RegisterTestClasses();
        RegisterObjectClass<ParticleEmitter>();
        RegisterObjectClass<LegacyMeshEmitter>();
        RegisterObjectClass<ParticleAnimator>();
        RegisterObjectClass<WorldParticleCollider>();
        RegisterObjectClass<ParticleCollisionRecorder>({.initialize = ParticleCollisionRecorder::InitializeClass});
    }

    void SetUp() override
    {
        PhysicsTest::SetUp();
        ResetLegacyParticleRandoms();
        m_Object = &CreateGameObjectWithTransform("Emitter");
        m_Emitter = static_cast<ParticleEmitter*>(AddComponent(*m_Object, ClassID::ParticleEmitter));
        m_Emitter->minEmission = 10.0f;
        m_Emitter->maxEmission = 10.0f;
        m_Emitter->maxEnergy = 2.0f;
    }

    template <class T>
    T& Add(ClassID classID)
    {
        return *static_cast<T*>(AddComponent(*m_Object, classID));
    }

    GameObject* m_Object = nullptr;
    ParticleEmitter* m_Emitter = nullptr;
};

TEST_F(LegacyParticleTest, EmittersOnTheListEmitAtTheirRateUpToTheirRoom)
{
    ASSERT_EQ(ParticleEmitter::GetEmitters().size(), 1u);
    m_Object->GetTransform()->SetPosition({1, 2, 3});
    m_Emitter->worldVelocity = {0, 0, 4};
    RunOpeningFrames();
    // A frame too short to step.
    ParticleEmitter::UpdateAll();
    EXPECT_TRUE(m_Emitter->GetParticles().empty());
    for (int frame = 0; frame < 10; ++frame)
    {
        BeginFrameAfter(0.1);
        ParticleEmitter::UpdateAll();
    }
    ASSERT_EQ(m_Emitter->GetParticles().size(), 10u);
    EXPECT_EQ(m_Emitter->GetParticles()[0].position, Vector3f(1, 2, 3));
    EXPECT_EQ(m_Emitter->GetParticles()[0].velocity, Vector3f(0, 0, 4));
    EXPECT_EQ(m_Emitter->GetParticles()[0].energy, 2.0f);
    // Without an animator nothing ages, so the room of rate times energy, 20, fills and stays full.
    for (int frame = 0; frame < 30; ++frame)
        m_Emitter->Update(0.1f);
    EXPECT_EQ(m_Emitter->GetParticles().size(), 20u);

    // One value of the emitter's generator per step; a level load starts them all again.
    GetLegacyRandom(LegacyRandom::kEmitter).Next();
    ResetLegacyParticleRandoms();
    ParticleRandom fresh(5);
    EXPECT_EQ(GetLegacyRandom(LegacyRandom::kEmitter).Next(), fresh.Next());
}

TEST_F(LegacyParticleTest, TheAnimatorAgesColoursAndPushesParticles)
{
    auto& animator = Add<ParticleAnimator>(ClassID::ParticleAnimator);
    animator.colors = {ColorRGBA{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 0, 0, 0}};
    animator.force = {0, -10, 0};
    m_Emitter->useWorldSpace = false;
    m_Emitter->maxEnergy = 1.0f;
    m_Emitter->oneShot = true;
    m_Emitter->Update(0.5f);
    ASSERT_EQ(m_Emitter->GetParticles().size(), 10u);
    const LegacyParticle& particle = m_Emitter->GetParticles()[0];
    // Half its life gone: the middle colour; pushed by the force for half a second.
    EXPECT_EQ(particle.energy, 0.5f);
    EXPECT_EQ(particle.color, (ColorRGBA{0, 0, 255, 255}));
    EXPECT_EQ(particle.velocity, Vector3f(0, -5, 0));
    EXPECT_EQ(particle.position, Vector3f(0, -2.5f, 0));
    EXPECT_EQ(m_Emitter->GetState().boundsMin, Vector3f(0, -2.5f, 0));
    // A one-shot emitter does not refill while it has particles; its particles run out of energy.
    m_Emitter->Update(0.6f);
    EXPECT_TRUE(m_Emitter->GetParticles().empty());

    LegacyParticleState state;
    EXPECT_FALSE(animator.ShouldAutodestruct(state));
    animator.autodestruct = ParticleAnimator::kAutodestructArmed;
    state.hasEmitted = true;
    EXPECT_TRUE(animator.ShouldAutodestruct(state));
    state.isEmitting = true;
    EXPECT_FALSE(animator.ShouldAutodestruct(state));
    animator.autodestruct = ParticleAnimator::kAutodestructArmedWithParticles;
    EXPECT_TRUE(animator.ShouldAutodestruct(state));
}

TEST_F(LegacyParticleTest, TheWorldColliderBouncesParticlesAndTellsBothSides)
{
    BoxCollider& wall = MakeBox("Wall", {0, 0, 1}, {4, 4, 0.2f});
    auto& collider = Add<WorldParticleCollider>(ClassID{76});
    collider.bounceFactor = 0.5f;
    collider.collisionEnergyLoss = 0.25f;
    collider.sendCollisionMessage = true;
    auto& heardByEmitter = Add<ParticleCollisionRecorder>(ClassID{213});
    auto& heardByWall = *static_cast<ParticleCollisionRecorder*>(AddComponent(*wall.GetGameObject(), ClassID{213}));
    m_Emitter->worldVelocity = {0, 0, 10};
    m_Emitter->maxSize = 0.2f;
    m_Emitter->Update(0.1f);
    ASSERT_EQ(m_Emitter->GetParticles().size(), 1u);
    // Its last move of one unit took it into the wall, whose face is at 0.9.
    m_Emitter->GetParticles()[0].position = {0, 0, 1.0f};
    m_Emitter->minEmission = 0.0f;
    m_Emitter->maxEmission = 0.0f;
    m_Emitter->Update(0.1f);
    const LegacyParticle& particle = m_Emitter->GetParticles()[0];
    EXPECT_NEAR(particle.velocity.z, -5.0f, 1e-5f);
    EXPECT_NEAR(particle.position.z, 0.9f - 0.51f * 0.2f, 1e-5f);
    EXPECT_EQ(particle.energy, 1.75f);
    EXPECT_EQ(heardByEmitter.heard, std::vector<std::string>{"Wall"});
    EXPECT_EQ(heardByWall.heard, std::vector<std::string>{"Emitter"});

    // Too slow after the bounce: gone.
    collider.minKillVelocity = 100.0f;
    m_Emitter->GetParticles()[0].position = {0, 0, 1.0f};
    m_Emitter->GetParticles()[0].velocity = {0, 0, 10};
    m_Emitter->Update(0.1f);
    EXPECT_TRUE(m_Emitter->GetParticles().empty());
}

TEST_F(LegacyParticleTest, StoredRatesThatAreHugeOrNotNumbersStayWithinTheRoom)
{
    for (const float rate : {1e30f, std::numeric_limits<float>::infinity(), std::nanf("")})
    {
        m_Emitter->GetParticles().clear();
        m_Emitter->minEmission = rate;
        m_Emitter->maxEmission = rate;
        m_Emitter->maxEnergy = rate;
        m_Emitter->Update(0.1f);
        EXPECT_LE(m_Emitter->GetParticles().size(), ParticleEmitter::kMaxParticles);
    }
    auto& mesh = *static_cast<LegacyMeshEmitter*>(
        AddComponent(CreateGameObjectWithTransform("Mesh"), ClassID::LegacyMeshEmitter));
    mesh.SetMesh(PPtr<Mesh>(InstanceID{42}));
    EXPECT_EQ(mesh.GetMesh().GetInstanceID(), 42);
}
} // namespace
