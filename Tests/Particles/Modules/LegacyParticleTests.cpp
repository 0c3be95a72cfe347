// The older particle path, run from code: its classes are not registered with the engine, so these tests register
// them for themselves.
#include "Core/Math/Quaternionf.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/ObjectClass.h"
#include "Objects/ObjectRegistry.h"
#include "Particles/Modules/Legacy/LegacyMeshEmitter.h"
#include "Particles/Modules/Legacy/LegacyParticleRenderer.h"
#include "Particles/Modules/Legacy/ParticleAnimator.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"
#include "Particles/Modules/Legacy/WorldParticleCollider.h"
#include "Tests/Physics/PhysicsTest.h"
#include "Tests/Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <numbers>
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
        RegisterGraphicsClasses();
        RegisterObjectClass<ParticleEmitter>();
        RegisterObjectClass<LegacyMeshEmitter>({.initialize = LegacyMeshEmitter::InitializeClass});
        RegisterObjectClass<ParticleAnimator>();
        RegisterObjectClass<WorldParticleCollider>();
        RegisterObjectClass<LegacyParticleRenderer>();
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

    // An emitter of an inactive game object is not stepped.
    m_Object->Deactivate();
    m_Emitter->GetParticles().clear();
    m_Emitter->Update(0.1f);
    EXPECT_TRUE(m_Emitter->GetParticles().empty());
    m_Object->Activate();

    // One value of the emitter's generator per step; a level load starts them all again.
    GetLegacyRandom(LegacyRandom::kEmitter).Next();
    ResetLegacyParticleRandoms();
    ParticleRandom fresh(5);
    EXPECT_EQ(GetLegacyRandom(LegacyRandom::kEmitter).Next(), fresh.Next());
}

TEST_F(LegacyParticleTest, TheRateLiesBetweenTheLowestAndHighestAndABurstRoundsToTheNearest)
{
    // Continuous: r of the emitter's generator weighs the lowest rate, 1 - r the highest; one second at 0 to 100 with
    // room for 100 emits their blend, cut to a whole number.
    m_Emitter->minEmission = 0.0f;
    m_Emitter->maxEmission = 100.0f;
    m_Emitter->maxEnergy = 1.0f;
    m_Emitter->Update(1.0f);
    const float r = ParticleRandom(5).NextFloat();
    EXPECT_EQ(m_Emitter->GetParticles().size(), static_cast<std::size_t>((1.0f - r) * 100.0f));

    // A burst of 2.4 gives 2 particles, of 2.6 three.
    for (const auto& [rate, count] : {std::pair{2.4f, 2u}, {2.6f, 3u}})
    {
        m_Emitter->GetParticles().clear();
        m_Emitter->oneShot = true;
        m_Emitter->minEmission = rate;
        m_Emitter->maxEmission = rate;
        m_Emitter->Update(0.1f);
        EXPECT_EQ(m_Emitter->GetParticles().size(), count) << rate;
    }
}

TEST_F(LegacyParticleTest, FramesTooShortAndSwitchedOffEmittersEmitNothing)
{
    // At the most the room allows, 16250 a second, four frames of 50 microseconds would have given three particles
    // had they been stepped.
    m_Emitter->minEmission = 100000.0f;
    m_Emitter->maxEmission = 100000.0f;
    RunOpeningFrames();
    for (int frame = 0; frame < 4; ++frame)
    {
        BeginFrameAfter(0.00005);
        ASSERT_NEAR(GetTimeManager()->GetDeltaTime(), 0.00005f, 1e-6f);
        ParticleEmitter::UpdateAll();
    }
    EXPECT_TRUE(m_Emitter->GetParticles().empty());
    m_Emitter->enabled = false;
    m_Emitter->Update(0.1f);
    EXPECT_TRUE(m_Emitter->GetParticles().empty());
    m_Emitter->enabled = true;
    m_Emitter->Update(0.1f);
    EXPECT_FALSE(m_Emitter->GetParticles().empty());
}

TEST_F(LegacyParticleTest, TheRoomIsTheRateTimesTheEnergyRoundedUpAndABurstFillsOnlyAnEmptyEmitter)
{
    // Without an animator nothing ages: 10 a second of 2.05 s each leaves room for 21.
    m_Emitter->maxEnergy = 2.05f;
    for (int frame = 0; frame < 40; ++frame)
        m_Emitter->Update(0.1f);
    EXPECT_EQ(m_Emitter->GetParticles().size(), 21u);

    m_Emitter->GetParticles().clear();
    // A burst of 1 to 5 leaves room for 5 but fires no more while its particles live.
    m_Emitter->oneShot = true;
    m_Emitter->minEmission = 1.0f;
    m_Emitter->maxEmission = 5.0f;
    m_Emitter->Update(0.1f);
    const std::size_t burst = m_Emitter->GetParticles().size();
    ASSERT_LT(burst, 5u);
    m_Emitter->Update(0.1f);
    EXPECT_EQ(m_Emitter->GetParticles().size(), burst);

    // An energy below nothing is taken as none.
    m_Emitter->maxEnergy = -3.0f;
    m_Emitter->Update(0.1f);
    EXPECT_EQ(m_Emitter->GetState().maxEnergy, 0.0f);
}

TEST_F(LegacyParticleTest, NewParticlesSetOffWithTheEmittersVelocities)
{
    // Turned a quarter about z, local x is world y. In world space the local velocity is turned into the world and the
    // emitter's own movement since its last emission adds its share per second; the first emission starts from rest.
    Transform& transform = *m_Object->GetTransform();
    transform.SetPosition({3, 0, 0});
    transform.SetRotation(AxisAngleToQuaternion(Vector3f::kZAxis, std::numbers::pi_v<float> / 2.0f));
    m_Emitter->localVelocity = {1, 0, 0};
    m_Emitter->worldVelocity = {0, 0, 4};
    m_Emitter->emitterVelocityScale = 0.5f;
    m_Emitter->Update(0.1f);
    ASSERT_EQ(m_Emitter->GetParticles().size(), 1u);
    EXPECT_THAT(m_Emitter->GetParticles()[0].velocity, IsCloseTo(Vector3f(0, 1, 4)));
    // Moved one unit along x in half a second: half of 2 units a second.
    transform.SetPosition({4, 0, 0});
    m_Emitter->Update(0.5f);
    ASSERT_EQ(m_Emitter->GetParticles().size(), 6u);
    EXPECT_THAT(m_Emitter->GetParticles()[5].velocity, IsCloseTo(Vector3f(1, 1, 4)));

    // In local space the world velocity is brought into the emitter's axes: world y is local x.
    m_Emitter->GetParticles().clear();
    m_Emitter->useWorldSpace = false;
    m_Emitter->localVelocity = {0, 0, 1};
    m_Emitter->worldVelocity = {0, 2, 0};
    m_Emitter->Update(0.1f);
    ASSERT_FALSE(m_Emitter->GetParticles().empty());
    EXPECT_THAT(m_Emitter->GetParticles()[0].velocity, IsCloseTo(Vector3f(2, 0, 1)));
}

TEST_F(LegacyParticleTest, TheAnimatorMovesTurnsAndGrowsEachParticleOverTheStep)
{
    auto& animator = Add<ParticleAnimator>(ClassID::ParticleAnimator);
    animator.doesAnimateColor = false;
    struct Case
    {
        const char* what;
        float damping;
        float sizeGrow;
        Vector3f randomForce;
        Vector3f worldAxis;
        bool worldSpace;
        Vector3f velocity;
        float size;
        float rotation;
    };
    // Half a second of a particle that moves along x at 1 and turns at 2 radians a second. The game object is turned a
    // quarter about x, so world z is local y.
    const float jitter = ParticleRandom(2).NextFloat() * 2.0f - 1.0f;
    const Case cases[] = {
        {"kept a quarter a second", 0.25f, 0.0f, {}, {}, true, {0.5f, 0, 0}, 1.0f, 1.0f},
        {"grown fourfold a second", 1.0f, 3.0f, {}, {}, true, {1, 0, 0}, 2.0f, 1.0f},
        {"shaken along x", 1.0f, 0.0f, {1, 0, 0}, {}, true, {1 + 0.5f * jitter, 0, 0}, 1.0f, 1.0f},
        {"turned about world z", 1.0f, 0.0f, {}, {0, 0, 2}, true, {1, 1, 0}, 1.0f, 1.0f},
        {"turned about world z, in local space", 1.0f, 0.0f, {}, {0, 0, 2}, false, {1, 0, -1}, 1.0f, 1.0f},
    };
    m_Object->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kXAxis, std::numbers::pi_v<float> / 2.0f));
    for (const Case& c : cases)
    {
        ResetLegacyParticleRandoms();
        animator.damping = c.damping;
        animator.sizeGrow = c.sizeGrow;
        animator.randomForce = c.randomForce;
        animator.worldRotationAxis = c.worldAxis;
        dynamic_array<LegacyParticle> particles;
        LegacyParticle particle;
        particle.velocity = {1, 0, 0};
        particle.size = 1.0f;
        particle.angularVelocity = 2.0f;
        particle.energy = 5.0f;
        particles.push_back(particle);
        LegacyParticleState state;
        state.worldSpace = c.worldSpace;
        state.sizeMargin = 1.0f;
        state.maxEnergy = 2.0f;
        animator.Animate(particles, state, 0.5f);
        ASSERT_EQ(particles.size(), 1u) << c.what;
        EXPECT_THAT(particles[0].velocity, IsCloseTo(c.velocity)) << c.what;
        EXPECT_THAT(particles[0].position, IsCloseTo(c.velocity * 0.5f)) << c.what;
        EXPECT_FLOAT_EQ(particles[0].size, c.size) << c.what;
        EXPECT_FLOAT_EQ(particles[0].rotation, c.rotation) << c.what;
        // The drawn margin allows for growth over the largest energy.
        EXPECT_FLOAT_EQ(state.grownSizeMargin, std::pow(1.0f + c.sizeGrow, 2.0f)) << c.what;
    }
}

TEST_F(LegacyParticleTest, AnArmedAnimatorDestroysItsGameObjectOnceItsParticlesAreGone)
{
    GameObject& burst = CreateGameObjectWithTransform("Burst");
    auto& emitter = *static_cast<ParticleEmitter*>(AddComponent(burst, ClassID::ParticleEmitter));
    emitter.oneShot = true;
    emitter.minEmission = 3.0f;
    emitter.maxEmission = 3.0f;
    emitter.maxEnergy = 0.5f;
    auto& animator = *static_cast<ParticleAnimator*>(AddComponent(burst, ClassID::ParticleAnimator));
    animator.autodestruct = ParticleAnimator::kAutodestructArmed;
    const InstanceID id = burst.GetInstanceID();
    emitter.Update(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), 3u);
    EXPECT_EQ(animator.autodestruct, ParticleAnimator::kAutodestructArmedWithParticles);
    // Its burst spent, it neither bursts again nor stays.
    emitter.Update(0.5f);
    emitter.Update(0.1f);
    EXPECT_TRUE(emitter.GetParticles().empty());
    GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
}

// An armed animator whose emitter never had a particle to show goes once the emitter has emitted and stopped; one whose
// emitter never emitted stays.
TEST_F(LegacyParticleTest, AnArmedAnimatorGoesWhenItsEmitterStopsAfterEmittingEvenWithoutParticles)
{
    for (const bool emitted : {true, false})
    {
        GameObject& quiet = CreateGameObjectWithTransform("Quiet");
        auto& emitter = *static_cast<ParticleEmitter*>(AddComponent(quiet, ClassID::ParticleEmitter));
        emitter.minEmission = 0.0f;
        emitter.maxEmission = 0.0f;
        emitter.emit = emitted;
        auto& animator = *static_cast<ParticleAnimator*>(AddComponent(quiet, ClassID::ParticleAnimator));
        animator.autodestruct = ParticleAnimator::kAutodestructArmed;
        const InstanceID id = quiet.GetInstanceID();
        emitter.Update(0.1f);
        GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
        ASSERT_NE(InstanceIDToObject(id), nullptr) << "still emitting";
        emitter.emit = false;
        emitter.Update(0.1f);
        GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
        EXPECT_EQ(InstanceIDToObject(id) == nullptr, emitted) << emitted;
    }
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
    // A sixteenth and an eighth of its life gone: from the first colour towards the second by 191 and 128 of 256.
    dynamic_array<LegacyParticle> young;
    LegacyParticle fresh;
    fresh.energy = 1.0f;
    fresh.startEnergy = 1.0f;
    young.push_back(fresh);
    LegacyParticleState youngState;
    animator.Animate(young, youngState, 0.0625f);
    EXPECT_EQ(young[0].color, (ColorRGBA{190, 65, 0, 255}));
    animator.Animate(young, youngState, 0.0625f);
    EXPECT_EQ(young[0].color, (ColorRGBA{127, 128, 0, 255}));
    // A stopped animator leaves its particles as they are.
    const Vector3f pushed = young[0].position;
    animator.stopSimulation = true;
    animator.Animate(young, youngState, 0.125f);
    EXPECT_EQ(young[0].energy, 0.875f);
    EXPECT_EQ(young[0].position, pushed);
    animator.stopSimulation = false;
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

    // A move that stops short of the face by less than half the particle's size reaches it too.
    m_Emitter->GetParticles()[0].position = {0, 0, 0.85f};
    m_Emitter->GetParticles()[0].velocity = {0, 0, 10};
    m_Emitter->Update(0.1f);
    EXPECT_NEAR(m_Emitter->GetParticles()[0].velocity.z, -5.0f, 1e-5f);
    // The bounce is taken in: the box reaches the particle's new place.
    EXPECT_GE(m_Emitter->GetState().boundsMax.z, 0.9f - 0.51f * 0.2f - 1e-5f);

    // In local space the hit is found in the world and the particle brought back: half a unit up the emitter's z.
    m_Emitter->useWorldSpace = false;
    m_Object->GetTransform()->SetPosition({0, 0, 0.5f});
    m_Emitter->GetParticles()[0].position = {0, 0, 0.5f};
    m_Emitter->GetParticles()[0].velocity = {0, 0, 10};
    m_Emitter->Update(0.1f);
    EXPECT_NEAR(m_Emitter->GetParticles()[0].position.z, 0.9f - 0.51f * 0.2f - 0.5f, 1e-5f);
    m_Object->GetTransform()->SetPosition({0, 0, 0});
    m_Emitter->useWorldSpace = true;

    // A hit that takes the last of its energy: gone.
    collider.collisionEnergyLoss = 10.0f;
    m_Emitter->GetParticles()[0].position = {0, 0, 1.0f};
    m_Emitter->GetParticles()[0].velocity = {0, 0, 10};
    m_Emitter->Update(0.1f);
    EXPECT_TRUE(m_Emitter->GetParticles().empty());

    // Too slow after the bounce: gone.
    collider.collisionEnergyLoss = 0.25f;
    m_Emitter->minEmission = 10.0f;
    m_Emitter->maxEmission = 10.0f;
    m_Emitter->Update(0.1f);
    m_Emitter->minEmission = 0.0f;
    m_Emitter->maxEmission = 0.0f;
    ASSERT_EQ(m_Emitter->GetParticles().size(), 1u);
    collider.minKillVelocity = 100.0f;
    m_Emitter->GetParticles()[0].position = {0, 0, 1.0f};
    m_Emitter->GetParticles()[0].velocity = {0, 0, 10};
    m_Emitter->Update(0.1f);
    EXPECT_TRUE(m_Emitter->GetParticles().empty());
}

// The step puts the renderer beside the emitter into the renderer list, whose next pass gives the scene the box round
// the particles, grown by their size; a step of another emitter, or of one switched off, leaves it off the list.
TEST_F(LegacyParticleTest, AnEmittersStepPutsTheRendererBesideItIntoTheRendererList)
{
    auto& renderer = Add<LegacyParticleRenderer>(ClassID::LegacyParticleRenderer);
    Add<ParticleAnimator>(ClassID::ParticleAnimator).doesAnimateColor = false;
    GameObject& other = CreateGameObjectWithTransform("Other");
    auto& otherEmitter = *static_cast<ParticleEmitter*>(AddComponent(other, ClassID::ParticleEmitter));
    Renderer::UpdatePendingRenderers();
    ASSERT_FALSE(renderer.IsOnPendingList());
    otherEmitter.Update(0.5f);
    m_Emitter->enabled = false;
    m_Emitter->Update(0.5f);
    EXPECT_FALSE(renderer.IsOnPendingList());
    m_Emitter->enabled = true;

    // Emitted at (1, 2, 3) and moved 2 along z each step, in the world or in the game object's space alike: after
    // one step all lie at z = 5, after two from 5 to 7.
    m_Object->GetTransform()->SetPosition({1, 2, 3});
    m_Emitter->worldVelocity = {0, 0, 4};
    for (const bool worldSpace : {true, false})
    {
        m_Emitter->GetParticles().clear();
        m_Emitter->useWorldSpace = worldSpace;
        for (const auto& [centerZ, extentZ] : {std::pair{5.0f, 1.0f}, {6.0f, 2.0f}})
        {
            m_Emitter->Update(0.5f);
            EXPECT_TRUE(renderer.IsOnPendingList()) << worldSpace;
            Renderer::UpdatePendingRenderers();
            ASSERT_TRUE(renderer.IsInScene()) << worldSpace;
            const AABB& bounds = GetRendererScene().GetNode(renderer.GetSceneHandle()).worldAABB;
            EXPECT_THAT(bounds.center, IsCloseTo(Vector3f(1, 2, centerZ))) << worldSpace;
            EXPECT_THAT(bounds.extent, IsCloseTo(Vector3f(1, 1, extentZ))) << worldSpace;
        }
    }
    // A step that ends the last particle leaves the box empty: the renderer bounds nothing, at its game object.
    m_Emitter->emit = false;
    m_Emitter->Update(5.0f);
    ASSERT_TRUE(m_Emitter->GetParticles().empty());
    Renderer::UpdatePendingRenderers();
    EXPECT_EQ(GetRendererScene().GetNode(renderer.GetSceneHandle()).worldAABB,
              AABB(Vector3f(1, 2, 3), Vector3f::kZero));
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
TEST_F(LegacyParticleTest, AMeshFilterHandsItsMeshToTheMeshEmitterBesideIt)
{
    GameObject& holder = CreateGameObjectWithTransform("Mesh emitter");
    auto& emitter = *static_cast<LegacyMeshEmitter*>(AddComponent(holder, ClassID::LegacyMeshEmitter));
    auto& filter = *static_cast<MeshFilter*>(AddComponent(holder, ClassID::MeshFilter));
    Mesh* mesh = CreateObject<Mesh>();
    filter.SetSharedMeshObject(mesh);
    EXPECT_EQ(emitter.GetMesh(), PPtr<Mesh>(mesh));
    filter.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(emitter.GetMesh(), PPtr<Mesh>());
    // A filter without a mesh emitter beside it hands nothing to the emitter of another game object.
    auto& other = *static_cast<MeshFilter*>(AddComponent(*m_Object, ClassID::MeshFilter));
    other.SetSharedMeshObject(mesh);
    EXPECT_EQ(emitter.GetMesh(), PPtr<Mesh>());
}
} // namespace
