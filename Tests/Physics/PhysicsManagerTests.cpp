// The physics settings and the frame loop's hooks: the settings' defaults, how a step ends for a fast spin and for a
// slow body, the depth to which parents are written back first, and how each frame draws a body between its steps.
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transfer/SerializedState.h"
#include "Physics/PhysicMaterial.h"
#include "Tests/Physics/PhysicsTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kStep = 0.02f;

class PhysicsManagerTest : public PhysicsTest
{
protected:
    // One frame of the player loop after `seconds` of real time: the fixed steps that are due, then the pass that
    // draws bodies between their steps.
    void Frame(double seconds)
    {
        BeginFrameAfter(seconds);
        bool first = true;
        while (GetTimeManager()->StepFixedTime())
        {
            if (first)
                m_Manager->OnFirstFixedStep();
            first = false;
            m_Manager->OnFixedStep();
        }
        m_Manager->OnAfterFixedSteps();
    }

    // A body without gravity or drag, moving at 1 along x and turning at 1 about y.
    Rigidbody& MakeDrifter(const char* name, Vector3f position, Rigidbody::Interpolation mode)
    {
        Rigidbody& body = MakeBody(name, position);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        body.SetVelocity({1.0f, 0.0f, 0.0f});
        KitBodyOf(body)->setAngularVelocity(btVector3(0.0f, 1.0f, 0.0f));
        body.SetInterpolation(mode);
        return body;
    }

    static Quaternionf RotationOf(const Component& component)
    {
        return component.GetGameObject()->GetTransform()->GetRotation();
    }

    // Where a rotation takes the z axis: two rotations that differ turn it apart.
    static Vector3f Facing(const Quaternionf& rotation) { return RotateVector(rotation, Vector3f::kZAxis); }

    // The seconds since the last fixed step, as the drawing pass reckons them.
    static float SinceLastStep()
    {
        const TimeManager& time = *GetTimeManager();
        return static_cast<float>(time.GetCurrentTime()) - static_cast<float>(time.GetFixedTime());
    }
};

TEST_F(PhysicsManagerTest, SettingsStartAtTheirDefaultsAndAResetBringsThemBack)
{
    // Written by a settings file, then reset.
    m_Manager->SetGravity({0.0f, -1.0f, 0.0f});
    m_Manager->SetLayerCollisionMatrix({0u, 0u});
    m_Manager->SetMinPenetrationForPenalty(0.5f);
    m_Manager->ResetDefaults();
    EXPECT_EQ(m_Manager->GetGravity(), Vector3f(0.0f, -9.81f, 0.0f));
    EXPECT_THAT(m_Manager->GetLayerCollisionMatrix(), testing::Each(0xFFFFFFFFu));
    EXPECT_EQ(m_Manager->GetMinPenetrationForPenalty(), 0.01f);
    EXPECT_EQ(m_Manager->GetSolverIterationCount(), 6);
    // The world takes them at once: a resting box sinks by the reset depth, not the one before.
    MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& resting = MakeBody("Resting", {0.0f, 0.5f, 0.0f});
    Steps(100);
    EXPECT_NEAR(PositionOf(resting).y, 0.5f - 0.01f, 0.01f);

    // The world starts with the default material and two without friction or bounce, the second of which turns
    // friction off for whatever touches it; the first material made takes the next entry.
    for (const int index : {1, 2})
    {
        const KitMaterial& frictionless = m_Manager->GetKitMaterial(index);
        EXPECT_EQ(frictionless.dynamicFriction, 0.0f);
        EXPECT_EQ(frictionless.staticFriction, 0.0f);
        EXPECT_EQ(frictionless.restitution, 0.0f);
        EXPECT_EQ(frictionless.frictionDisabled, index == 2);
    }
    EXPECT_EQ(m_Manager->CreateKitMaterial(KitMaterial{}), 3);

    // A manager as it is made, before any reset.
    auto& made = *static_cast<PhysicsManager*>(CreateObjectFromClassID(ClassID::PhysicsManager));
    EXPECT_EQ(made.GetGravity(), Vector3f(0.0f, -9.81f, 0.0f));
    EXPECT_TRUE(made.GetRaycastsHitTriggers());
    EXPECT_EQ(made.GetSolverIterationCount(), 6);
    EXPECT_EQ(made.GetBounceThreshold(), 2.0f);
    EXPECT_EQ(made.GetSleepVelocity(), 0.15f);
    EXPECT_EQ(made.GetSleepAngularVelocity(), 0.14f);
    EXPECT_EQ(made.GetMinPenetrationForPenalty(), 0.01f);
    EXPECT_THAT(made.GetLayerCollisionMatrix(), testing::Each(0xFFFFFFFFu));
    DestroyObjectImmediate(&made);
}

// Settings loaded into a running world reach it: its bodies take the gravity, every surface the default material.
TEST_F(PhysicsManagerTest, LoadedSettingsReachTheWorldAndItsBodies)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 10.0f, 0.0f});
    Rigidbody& floating = MakeBody("Floating", {5.0f, 10.0f, 0.0f});
    floating.SetUseGravity(false);
    auto& material = *static_cast<PhysicMaterial*>(CreateObjectFromClassID(ClassID::PhysicMaterial));
    material.SetDynamicFriction(0.25f);
    // Stored by the settings as they were, with gravity, the default material and a layer matrix of their own.
    m_Manager->SetGravity({0.0f, -5.0f, 0.0f});
    m_Manager->SetLayerCollisionMatrix({0x1u, 0x2u});
    dynamic_array<std::uint8_t> bytes;
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>(&material));
    ASSERT_TRUE(WriteObjectToBuffer(*m_Manager, bytes, kNoTransferFlags));
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>());
    m_Manager->ResetDefaults();
    m_Manager->SetGravity({0.0f, -9.81f, 0.0f});

    ASSERT_TRUE(ReadObjectFromBuffer(*m_Manager, bytes, kNoTransferFlags));
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[1], 0x2u);
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[2], 0xFFFFFFFFu);
    m_Manager->OnLoaded(LoadMode::Default);
    EXPECT_EQ(m_Manager->GetKitMaterial(PhysicsManager::kDefaultMaterialIndex).dynamicFriction, 0.25f);
    Steps(10);
    EXPECT_NEAR(body.GetVelocity().y, -5.0f * 10.0f * kStep, 1e-4f);
    // A body without gravity stays without it.
    EXPECT_EQ(floating.GetVelocity(), Vector3f::kZero);
}

// A world made anew for the next level keeps the settings' default material.
TEST_F(PhysicsManagerTest, ARebuiltWorldKeepsTheDefaultMaterial)
{
    auto& material = *static_cast<PhysicMaterial*>(CreateObjectFromClassID(ClassID::PhysicMaterial));
    material.SetDynamicFriction(0.25f);
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>(&material));
    const btDiscreteDynamicsWorld* world = m_Manager->GetKitWorld();
    m_Manager->FrameHook23();
    ASSERT_NE(m_Manager->GetKitWorld(), world);
    EXPECT_EQ(m_Manager->GetKitMaterial(PhysicsManager::kDefaultMaterialIndex).dynamicFriction, 0.25f);
}

// A stored matrix shorter than the layers is padded with layers that collide with all, whatever was there before.
TEST_F(PhysicsManagerTest, AShortMatrixIsPaddedWithLayersThatCollideWithAll)
{
    m_Manager->SetLayerCollisionMatrix(std::vector<std::uint32_t>(32, 0u));
    m_Manager->SetLayerCollisionMatrix({0u});
    EXPECT_FALSE(m_Manager->GetLayersCollide(0, 5));
    EXPECT_TRUE(m_Manager->GetLayersCollide(1, 5));
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);
}

TEST_F(PhysicsManagerTest, AStepLimitsTheSpinAndPutsBodiesSlowForAWhileToSleep)
{
    Rigidbody& spinner = MakeBody("Spinner", {-20.0f, 0.0f, 0.0f});
    spinner.SetUseGravity(false);
    KitBodyOf(spinner)->setAngularVelocity(btVector3(0.0f, 10.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(Magnitude(spinner.GetAngularVelocity()), 7.0f, 1e-5f);

    // Below both sleep speeds for 0.4 s, 20 steps, a body sleeps; a little above either, it goes on.
    struct Case
    {
        float speed;
        float spin;
        bool sleeps;
    };
    const Case cases[] = {{0.149f, 0.0f, true}, {0.151f, 0.0f, false}, {0.0f, 0.139f, true}, {0.0f, 0.141f, false}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases)
    {
        Rigidbody& body = MakeBody("Slow", {10.0f * static_cast<float>(bodies.size()), 0.0f, 0.0f});
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        body.SetVelocity({c.speed, 0.0f, 0.0f});
        KitBodyOf(body)->setAngularVelocity(btVector3(0.0f, c.spin, 0.0f));
        bodies.push_back(&body);
    }
    Steps(19);
    for (const Rigidbody* body : bodies)
        EXPECT_FALSE(body->IsSleeping());
    Steps(3);
    for (std::size_t index = 0; index < bodies.size(); ++index)
        EXPECT_EQ(bodies[index]->IsSleeping(), cases[index].sleeps) << index;
}

// Parents are written back before their children down to depth 62; a body at 63 or deeper says it is too deep.
TEST_F(PhysicsManagerTest, ABodyAtDepthSixtyThreeIsTooDeepForTheOrder)
{
    for (const int depth : {62, 63})
    {
        SCOPED_TRACE(depth);
        const LogCapture log;
        Transform* parent = nullptr;
        for (int link = 0; link < depth; ++link)
        {
            Transform* transform = CreateGameObjectWithTransform("Link").GetTransform();
            transform->SetParent(parent);
            parent = transform;
        }
        BoxCollider& box = MakeBox("Deep", {0.0f, 5.0f, 0.0f}, Vector3f::kOne);
        box.GetGameObject()->GetTransform()->SetParent(parent);
        AddComponent(*box.GetGameObject(), ClassID::Rigidbody);
        EXPECT_EQ(log.Errors().size(), depth == 63 ? 1u : 0u);
    }
}

// Between steps each frame draws an interpolated body between its last two poses by the time since the last step, an
// extrapolated one ahead of its pose by its speed and spin, and leaves any other body at its pose.
TEST_F(PhysicsManagerTest, EachFrameDrawsABodyByTheTimeSinceItsLastStep)
{
    Rigidbody& smooth = MakeDrifter("Smooth", {0.0f, 0.0f, 0.0f}, Rigidbody::Interpolation::Interpolate);
    Rigidbody& ahead = MakeDrifter("Ahead", {0.0f, 0.0f, 10.0f}, Rigidbody::Interpolation::Extrapolate);
    Rigidbody& plain = MakeDrifter("Plain", {0.0f, 0.0f, 20.0f}, Rigidbody::Interpolation::None);
    // Tilted, so that a turn about the world's y axis differs from one about the body's own.
    ahead.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kXAxis, 1.0f));
    RunOpeningFrames();
    bool between = false;
    for (int frame = 0; frame < 8; ++frame)
    {
        SCOPED_TRACE(frame);
        Frame(0.013);
        const float elapsed = SinceLastStep();
        const float factor = std::clamp(elapsed / kStep, 0.0f, 1.0f);
        if (frame < 2)
            continue;
        between = between || (factor > 0.1f && factor < 0.9f);
        const float turn = smooth.GetAngularVelocity().y * kStep;
        EXPECT_NEAR(PositionOf(smooth).x, smooth.GetPosition().x - kStep * (1.0f - factor), 1e-6f);
        const Quaternionf blended =
            AxisAngleToQuaternion(Vector3f::kYAxis, -turn * (1.0f - factor)) * smooth.GetRotation();
        EXPECT_LT(Magnitude(Facing(RotationOf(smooth)) - Facing(blended)), 1e-5f);

        EXPECT_NEAR(PositionOf(ahead).x, ahead.GetPosition().x + elapsed, 1e-6f);
        const Quaternionf onward =
            AxisAngleToQuaternion(Vector3f::kYAxis, ahead.GetAngularVelocity().y * elapsed) * ahead.GetRotation();
        EXPECT_LT(Magnitude(Facing(RotationOf(ahead)) - Facing(onward)), 1e-5f);

        EXPECT_EQ(PositionOf(plain), plain.GetPosition());
    }
    EXPECT_TRUE(between);

    // Longer than a step since the last one: the interpolated body is drawn at its pose, not past it.
    BeginFrameAfter(0.05);
    m_Manager->OnAfterFixedSteps();
    ASSERT_GT(SinceLastStep(), kStep);
    EXPECT_EQ(PositionOf(smooth), smooth.GetPosition());
}

// A body is drawn where its transform was last written when it falls asleep: the step that put it to sleep is not
// written back, and a sleeping body is not drawn between poses.
TEST_F(PhysicsManagerTest, ABodyThatFallsAsleepIsDrawnWhereItWasLastWritten)
{
    Rigidbody& dozing = MakeBody("Dozing", Vector3f::kZero);
    dozing.SetUseGravity(false);
    dozing.SetVelocity({0.1f, 0.0f, 0.0f});
    dozing.SetInterpolation(Rigidbody::Interpolation::Interpolate);
    RunOpeningFrames();
    for (int frame = 0; frame < 60 && !dozing.IsSleeping(); ++frame)
        Frame(0.013);
    ASSERT_TRUE(dozing.IsSleeping());
    ASSERT_LT(SinceLastStep(), kStep);
    EXPECT_NEAR(PositionOf(dozing).x, dozing.GetPosition().x - 0.1f * kStep, 1e-6f);
}

// A script that places a body between steps has it there: no drawing pass or restored pose takes the move back, and
// the next step goes on from it, whichever way the body is drawn.
TEST_F(PhysicsManagerTest, AScriptsMoveBetweenStepsIsKept)
{
    Rigidbody& smooth = MakeDrifter("Smooth", {0.0f, 0.0f, 0.0f}, Rigidbody::Interpolation::Interpolate);
    Rigidbody& ahead = MakeDrifter("Ahead", {0.0f, 0.0f, 10.0f}, Rigidbody::Interpolation::Extrapolate);
    Rigidbody& plain = MakeDrifter("Plain", {0.0f, 0.0f, 20.0f}, Rigidbody::Interpolation::None);
    RunOpeningFrames();
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.013);
    for (Rigidbody* body : {&smooth, &ahead, &plain})
    {
        Transform& transform = *body->GetGameObject()->GetTransform();
        transform.SetPosition(transform.GetPosition() + Vector3f(0.0f, 5.0f, 0.0f));
    }
    // A drawing pass before the next step leaves it there.
    m_Manager->OnAfterFixedSteps();
    for (const Rigidbody* body : {&smooth, &ahead, &plain})
        EXPECT_NEAR(PositionOf(*body).y, 5.0f, 1e-5f);
    // Nor is the body drawn between where it was and where the script put it.
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame(0.013);
        for (const Rigidbody* body : {&smooth, &ahead, &plain})
        {
            SCOPED_TRACE(testing::Message() << body->GetGameObject()->GetName() << " " << frame);
            EXPECT_NEAR(PositionOf(*body).y, 5.0f, 1e-5f);
        }
    }
    for (const Rigidbody* body : {&smooth, &ahead, &plain})
        EXPECT_NEAR(body->GetPosition().y, 5.0f, 1e-5f);
}
} // namespace
