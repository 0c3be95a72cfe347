#include "Objects/Lifetime/Destruction.h"
#include "Physics/AnimatorMove.h"
#include "Tests/Physics/PhysicsTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
class RigidbodyTest : public PhysicsTest
{
protected:
    // A body with no gravity, left alone until it sleeps.
    Rigidbody& MakeSleepingBody(const char* name, Vector3f position)
    {
        Rigidbody& body = MakeBody(name, position);
        body.SetUseGravity(false);
        Steps(30);
        EXPECT_TRUE(body.IsSleeping());
        return body;
    }
};

TEST_F(RigidbodyTest, ADroppedBoxFallsAsGravitySaysLandsAndSleeps)
{
    BoxCollider& floor = MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 10.0f, 0.0f});

    // Each step adds g dt to the velocity, then moves by the velocity: after n steps the box has fallen
    // g dt^2 n (n + 1) / 2.
    Steps(10);
    EXPECT_NEAR(PositionOf(box).y, 10.0f - 9.81f * 0.02f * 0.02f * 55.0f, 1e-4f);
    EXPECT_NEAR(box.GetVelocity().y, -9.81f * 0.2f, 1e-4f);
    EXPECT_FALSE(box.IsSleeping());

    Steps(250);
    EXPECT_NEAR(PositionOf(box).y, 1.0f, 0.05f);
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_EQ(floor.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(static_cast<Collider*>(box.GetGameObject()->QueryComponent<BoxCollider>())->GetAttachedRigidbody(), &box);

    // A move by a script wakes it and it falls again.
    box.GetGameObject()->GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
    Steps(1);
    EXPECT_FALSE(box.IsSleeping());
    EXPECT_LT(PositionOf(box).y, 3.0f);
}

// The boxes meet where their centres put them, not at their transforms: the floor's top is 1.5 below its transform
// and the body's box 1 above its own.
TEST_F(RigidbodyTest, BoxesMeetWhereTheirCentresPutThem)
{
    BoxCollider& floor = MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    floor.SetCenter({0.0f, -2.0f, 0.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 1.0f, 0.0f});
    box.GetGameObject()->QueryComponent<BoxCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
    Steps(250);
    EXPECT_NEAR(PositionOf(box).y, -2.0f, 0.05f);
}

// The simulated box grows with its transform's scale: a floor made three times as tall after it was made holds a
// dropped box at its new top, 1 above its transform.
TEST_F(RigidbodyTest, AFloorScaledAfterItWasMadeHoldsABoxAtItsNewTop)
{
    BoxCollider& floor = MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 3.0f, 0.0f});
    Steps(1);
    floor.GetGameObject()->GetTransform()->SetLocalScale({1.0f, 3.0f, 1.0f});
    Steps(250);
    EXPECT_NEAR(PositionOf(box).y, 1.5f, 0.05f);
}

TEST_F(RigidbodyTest, EachWrittenStepTellsTheBodysVelocityAndASleepingBodySaysNothing)
{
    MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 3.0f, 0.0f});
    MessageRecorder& log = Record(box);
    Steps(2);
    ASSERT_EQ(log.velocities.size(), 2u);
    EXPECT_NEAR(log.velocities[1].y, -9.81f * 0.04f, 1e-4f);
    Steps(300);
    ASSERT_TRUE(box.IsSleeping());
    const std::size_t heard = log.velocities.size();
    Steps(5);
    EXPECT_EQ(log.velocities.size(), heard);

    // A kinematic body follows its transform: nothing is written back to it, and it hears of no speed.
    Rigidbody& carried = MakeBody("Carried", {5.0f, 3.0f, 0.0f});
    carried.SetIsKinematic(true);
    MessageRecorder& carriedLog = Record(carried);
    carried.GetGameObject()->GetTransform()->SetPosition({5.0f, 4.0f, 0.0f});
    Steps(3);
    EXPECT_EQ(PositionOf(carried), Vector3f(5.0f, 4.0f, 0.0f));
    EXPECT_TRUE(carriedLog.velocities.empty());
}

TEST_F(RigidbodyTest, ContactsGiveEnterStayAndExitToBothSides)
{
    BoxCollider& floor = MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 1.5f, 0.0f});
    MessageRecorder& floorLog = Record(floor);
    MessageRecorder& boxLog = Record(box);
    std::vector<std::string> order;
    floorLog.shared = &order;
    boxLog.shared = &order;

    Steps(60);
    EXPECT_THAT(floorLog.Distinct(), ElementsAre("OnCollisionEnter", "OnCollisionStay"));
    EXPECT_THAT(boxLog.Distinct(), ElementsAre("OnCollisionEnter", "OnCollisionStay"));
    // Each message goes to side 0, the box, then to side 1, the floor.
    ASSERT_GE(order.size(), 4u);
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 4),
                ElementsAre("OnCollisionEnter to Box", "OnCollisionEnter to Floor", "OnCollisionStay to Box",
                            "OnCollisionStay to Floor"));

    // The floor sees the box's body on the other side; the box sees the floor, with no body, the other way round.
    const Collision& shownToFloor = floorLog.collisions.front();
    const Collision& shownToBox = boxLog.collisions.front();
    EXPECT_TRUE(shownToFloor.flipped);
    EXPECT_FALSE(shownToBox.flipped);
    EXPECT_EQ(shownToBox.rigidbody0, box.GetInstanceID());
    EXPECT_EQ(shownToBox.rigidbody1, kNoInstanceID);
    EXPECT_EQ(shownToBox.collider1, floor.GetInstanceID());
    EXPECT_LT(shownToBox.relativeVelocity.y, 0.0f);
    ASSERT_FALSE(shownToBox.points.empty());
    // The point lies on the face of side 1, the floor.
    EXPECT_NEAR(shownToBox.points.front().point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(shownToBox.points.front().normal.y, 1.0f, 1e-3f);

    box.GetGameObject()->GetTransform()->SetPosition({0.0f, 5.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(boxLog.journal.back(), "OnCollisionExit");
    EXPECT_EQ(floorLog.journal.back(), "OnCollisionExit");
}

TEST_F(RigidbodyTest, TriggersGiveEnterStayAndExitAndStopNothing)
{
    BoxCollider& gate = MakeBox("Gate", {0.0f, 5.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    gate.SetIsTrigger(true);
    Rigidbody& box = MakeBody("Box", {0.0f, 7.0f, 0.0f});
    MessageRecorder& gateLog = Record(gate);
    MessageRecorder& boxLog = Record(box);

    Steps(60);
    EXPECT_LT(PositionOf(box).y, 3.0f);
    EXPECT_THAT(gateLog.Distinct(), ElementsAre("OnTriggerEnter Box", "OnTriggerStay Box", "OnTriggerExit Box"));
    EXPECT_THAT(boxLog.Distinct(), ElementsAre("OnTriggerEnter Gate", "OnTriggerStay Gate", "OnTriggerExit Gate"));
}

TEST_F(RigidbodyTest, ATriggerBelowABodyMeetsStillCollidersButNotTriggersAndTellsTheBodyToo)
{
    Rigidbody& carrier = MakeBody("Carrier", {0.0f, 0.0f, 0.0f});
    BoxCollider& sensor = MakeBox("Sensor", {0.0f, 0.0f, 5.0f}, Vector3f::kOne);
    sensor.SetIsTrigger(true);
    sensor.GetGameObject()->GetTransform()->SetParent(carrier.GetGameObject()->GetTransform());
    sensor.Recreate();
    ASSERT_EQ(sensor.GetAttachedRigidbody(), &carrier);
    BoxCollider& wall = MakeBox("Wall", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    // Two triggers do not meet.
    BoxCollider& zone = MakeBox("Zone", {0.0f, 0.0f, 5.0f}, {3.0f, 3.0f, 3.0f});
    zone.SetIsTrigger(true);
    MessageRecorder& zoneLog = Record(zone);
    MessageRecorder& carrierLog = Record(carrier);
    MessageRecorder& sensorLog = Record(sensor);
    MessageRecorder& wallLog = Record(wall);
    std::vector<std::string> order;
    for (MessageRecorder* log : {&carrierLog, &sensorLog, &wallLog})
        log->shared = &order;

    Steps(2);
    // The trigger first, then the other collider's body or itself, then the trigger's body.
    ASSERT_GE(order.size(), 3u);
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 3),
                ElementsAre("OnTriggerEnter to Sensor", "OnTriggerEnter to Wall", "OnTriggerEnter to Carrier"));
    EXPECT_THAT(sensorLog.Distinct(), ElementsAre("OnTriggerEnter Wall", "OnTriggerStay Wall"));
    EXPECT_THAT(carrierLog.Distinct(), ElementsAre("OnTriggerEnter Wall", "OnTriggerStay Wall"));
    EXPECT_THAT(wallLog.Distinct(), ElementsAre("OnTriggerEnter Sensor", "OnTriggerStay Sensor"));
    EXPECT_TRUE(zoneLog.journal.empty());
}

// A body's messages go to the body's game object, not to the child whose solid box touched: the child hears neither
// its touches nor its triggers.
TEST_F(RigidbodyTest, ABodysSolidChildLeavesItsMessagesToTheBody)
{
    MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    BoxCollider& zone = MakeBox("Zone", {0.0f, 1.5f, 0.0f}, {4.0f, 2.0f, 4.0f});
    zone.SetIsTrigger(true);
    GameObject& bodyObject = CreateGameObjectWithTransform("Body");
    bodyObject.GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
    BoxCollider& part = MakeBox("Part", {0.0f, 3.0f, 0.0f}, Vector3f::kOne);
    part.GetGameObject()->GetTransform()->SetParent(bodyObject.GetTransform());
    auto& body = *static_cast<Rigidbody*>(AddComponent(bodyObject, ClassID::Rigidbody));
    ASSERT_EQ(part.GetAttachedRigidbody(), &body);
    MessageRecorder& bodyLog = Record(body);
    MessageRecorder& partLog = Record(part);
    MessageRecorder& zoneLog = Record(zone);

    Steps(60);
    EXPECT_THAT(bodyLog.journal, testing::Contains("OnTriggerEnter Zone"));
    EXPECT_THAT(bodyLog.journal, testing::Contains("OnCollisionEnter"));
    EXPECT_THAT(zoneLog.Distinct(), ElementsAre("OnTriggerEnter Part", "OnTriggerStay Part"));
    EXPECT_TRUE(partLog.journal.empty());
}

// Two bodies that meet are told the velocity of side 0 less that of side 1, as each had it when the step began.
TEST_F(RigidbodyTest, TwoBodiesThatMeetAreToldTheirVelocityLessTheOthers)
{
    Rigidbody& left = MakeBody("Left", {-1.2f, 0.0f, 0.0f});
    Rigidbody& right = MakeBody("Right", {1.2f, 0.0f, 0.0f});
    left.SetUseGravity(false);
    right.SetUseGravity(false);
    left.SetVelocity({2.0f, 0.0f, 0.0f});
    right.SetVelocity({-3.0f, 0.0f, 0.0f});
    MessageRecorder& leftLog = Record(left);
    for (int step = 0; step < 30 && leftLog.collisions.empty(); ++step)
        Steps(1);
    ASSERT_FALSE(leftLog.collisions.empty());
    const Collision& met = leftLog.collisions.front();
    const bool leftFirst = met.rigidbody0 == left.GetInstanceID();
    EXPECT_EQ(leftFirst ? met.rigidbody1 : met.rigidbody0, right.GetInstanceID());
    EXPECT_NEAR(met.relativeVelocity.x, leftFirst ? 5.0f : -5.0f, 1e-4f);
}

// Only shapes that touch are told: a box held a hundredth above the floor hears nothing, and one lifted off it by
// less than the contacts' reach has left it all the same.
TEST_F(RigidbodyTest, ABoxJustAboveTheFloorIsNotTouchingIt)
{
    MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& hovering = MakeBody("Hovering", {0.0f, 1.01f, 0.0f});
    hovering.SetUseGravity(false);
    MessageRecorder& hoveringLog = Record(hovering);
    Rigidbody& lifted = MakeBody("Lifted", {3.0f, 1.0f, 0.0f});
    MessageRecorder& liftedLog = Record(lifted);
    Steps(5);
    EXPECT_TRUE(hoveringLog.journal.empty());
    ASSERT_FALSE(liftedLog.journal.empty());
    EXPECT_EQ(liftedLog.journal.back(), "OnCollisionStay");

    lifted.SetUseGravity(false);
    lifted.SetVelocity(Vector3f::kZero);
    lifted.GetGameObject()->GetTransform()->SetPosition({3.0f, PositionOf(lifted).y + 0.015f, 0.0f});
    Steps(1);
    EXPECT_EQ(liftedLog.journal.back(), "OnCollisionExit");
}

TEST_F(RigidbodyTest, WithTimeStoppedAStepOfZeroStillReportsTouches)
{
    BoxCollider& gate = MakeBox("Gate", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    gate.SetIsTrigger(true);
    MessageRecorder& gateLog = Record(gate);
    Rigidbody& box = MakeBody("Box", {0.0f, 10.0f, 0.0f});
    box.SetUseGravity(false);

    GetTimeManager()->SetTimeScale(0.0f);
    m_Manager->OnTimeStopped();
    EXPECT_TRUE(gateLog.journal.empty());
    box.GetGameObject()->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
    m_Manager->OnTimeStopped();
    m_Manager->OnTimeStopped();
    EXPECT_THAT(gateLog.journal, ElementsAre("OnTriggerEnter Box", "OnTriggerStay Box"));
    EXPECT_EQ(PositionOf(box), Vector3f::kZero);
}

TEST_F(RigidbodyTest, TheLayerMatrixLetsABoxFallThroughAFloor)
{
    BoxCollider& floor = MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 1.5f, 0.0f});
    floor.GetGameObject()->SetLayer(9);
    box.GetGameObject()->SetLayer(8);
    // Only entry min(8, 9) is read.
    std::vector<std::uint32_t> matrix(32, 0xFFFFFFFFu);
    matrix[8] &= ~(1u << 9);
    m_Manager->SetLayerCollisionMatrix(matrix);
    MessageRecorder& boxLog = Record(box);

    Steps(50);
    EXPECT_LT(PositionOf(box).y, -1.0f);
    EXPECT_TRUE(boxLog.journal.empty());
}

TEST_F(RigidbodyTest, DragSlowsABodyByOneOverOnePlusDragTimesTheStep)
{
    Rigidbody& dragged = MakeBody("Dragged", {0.0f, 0.0f, 0.0f});
    Rigidbody& free = MakeBody("Free", {0.0f, 0.0f, 10.0f});
    for (Rigidbody* body : {&dragged, &free})
    {
        body->SetUseGravity(false);
        body->SetVelocity({10.0f, 0.0f, 0.0f});
    }
    // A drag far above what the simulation would take as damping still slows smoothly.
    dragged.SetDrag(100.0f);

    // The spin slows by its own drag, 0.05 for a new body.
    KitBodyOf(free)->setAngularVelocity(btVector3(0.0f, 5.0f, 0.0f));
    KitBodyOf(dragged)->setAngularVelocity(btVector3(0.0f, 5.0f, 0.0f));
    dragged.SetAngularDrag(10.0f);

    Steps(1);
    EXPECT_NEAR(dragged.GetVelocity().x, 10.0f / (1.0f + 100.0f * 0.02f), 1e-4f);
    EXPECT_NEAR(free.GetVelocity().x, 10.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(free).x, 0.2f, 1e-5f);
    EXPECT_GT(dragged.GetVelocity().x, 0.0f);
    EXPECT_EQ(free.GetAngularDrag(), 0.05f);
    EXPECT_NEAR(free.GetAngularVelocity().y, 5.0f / (1.0f + 0.05f * 0.02f), 1e-6f);
    EXPECT_NEAR(dragged.GetAngularVelocity().y, 5.0f / (1.0f + 10.0f * 0.02f), 1e-5f);
}

// Each freeze bit takes its axis's speed at once, and a speed given along it again moves nothing.
TEST_F(RigidbodyTest, EachFreezeBitStopsItsOwnAxis)
{
    const Vector3f given(1.0f, 2.0f, 3.0f);
    for (int bit = 1; bit <= 6; ++bit)
    {
        SCOPED_TRACE(bit);
        Rigidbody& body = MakeBody("Body", {10.0f * static_cast<float>(bit), 0.0f, 0.0f});
        body.SetUseGravity(false);
        const auto spin = [&] {
            body.SetVelocity(given);
            KitBodyOf(body)->setAngularVelocity(btVector3(given.x, given.y, given.z));
        };
        spin();
        body.SetConstraints(1 << bit);
        Vector3f linear = given;
        Vector3f angular = given;
        if (bit <= 3)
            linear[bit - 1] = 0.0f;
        else
            angular[bit - 4] = 0.0f;
        EXPECT_EQ(body.GetVelocity(), linear);
        EXPECT_EQ(body.GetAngularVelocity(), angular);

        spin();
        Steps(1);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_EQ(body.GetVelocity()[axis] == 0.0f, linear[axis] == 0.0f) << axis;
            EXPECT_EQ(body.GetAngularVelocity()[axis] == 0.0f, angular[axis] == 0.0f) << axis;
        }
    }
}

// A reset gives every field its default, and a body in the world moves by them at once: free, under gravity, with
// no frozen axis.
TEST_F(RigidbodyTest, AResetBodyTakesEveryDefault)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 5.0f, 0.0f});
    body.SetMass(3.0f);
    body.SetDrag(1.0f);
    body.SetAngularDrag(1.0f);
    body.SetUseGravity(false);
    body.SetIsKinematic(true);
    body.SetConstraints(0x7E);
    body.SetCollisionDetectionMode(2);
    body.SetInterpolation(Rigidbody::Interpolation::Interpolate);
    body.ResetDefaults();

    EXPECT_EQ(body.GetMass(), 1.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    EXPECT_EQ(body.GetAngularDrag(), 0.05f);
    EXPECT_TRUE(body.GetUseGravity());
    EXPECT_FALSE(body.GetIsKinematic());
    EXPECT_EQ(body.GetConstraints(), 0);
    EXPECT_EQ(body.GetCollisionDetectionMode(), 0);
    EXPECT_EQ(body.GetInterpolation(), Rigidbody::Interpolation::None);
    EXPECT_EQ(KitBodyOf(body)->getInvMass(), 1.0f);
    Steps(10);
    EXPECT_NEAR(PositionOf(body).y, 5.0f - 9.81f * 0.02f * 0.02f * 55.0f, 1e-4f);
}

// The body's mass and its spread come from its boxes: a unit cube turns as a solid cube of its mass does. A
// kinematic body has none, as nothing moves it but its transform.
TEST_F(RigidbodyTest, TheBodysMassSpreadsOverItsBoxesAndAKinematicBodyHasNone)
{
    Rigidbody& body = MakeBody("Body", Vector3f::kZero);
    const btRigidBody& kit = *KitBodyOf(body);
    EXPECT_EQ(kit.getInvMass(), 1.0f);
    EXPECT_NEAR(kit.getInvInertiaDiagLocal().x(), 6.0f, 1e-4f);
    body.SetMass(2.0f);
    EXPECT_EQ(kit.getInvMass(), 0.5f);
    EXPECT_NEAR(kit.getInvInertiaDiagLocal().y(), 3.0f, 1e-4f);
    body.SetIsKinematic(true);
    EXPECT_EQ(kit.getInvMass(), 0.0f);
    body.SetIsKinematic(false);
    EXPECT_EQ(kit.getInvMass(), 0.5f);

    // A body whose only collider is a trigger has its mass at its origin and unit inertia.
    Rigidbody& sensor = MakeBody("Sensor", {5.0f, 0.0f, 0.0f});
    sensor.GetGameObject()->QueryComponent<BoxCollider>()->SetIsTrigger(true);
    sensor.SetMass(4.0f);
    Steps(1);
    EXPECT_EQ(KitBodyOf(sensor)->getInvMass(), 0.25f);
    EXPECT_EQ(KitBodyOf(sensor)->getInvInertiaDiagLocal().z(), 1.0f);
}

TEST_F(RigidbodyTest, WithoutGravityABodyStaysAndEachWayBackToMotionWakesIt)
{
    Rigidbody& floating = MakeSleepingBody("Floating", {0.0f, 5.0f, 0.0f});
    EXPECT_EQ(PositionOf(floating).y, 5.0f);
    floating.SetUseGravity(true);
    EXPECT_FALSE(floating.IsSleeping());
    Steps(1);
    EXPECT_LT(PositionOf(floating).y, 5.0f);

    Rigidbody& pushed = MakeSleepingBody("Pushed", {5.0f, 5.0f, 0.0f});
    pushed.SetVelocity({1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(pushed.IsSleeping());
    Rigidbody& turned = MakeSleepingBody("Turned", {10.0f, 5.0f, 0.0f});
    turned.MoveRotation(AxisAngleToQuaternion(Vector3f::kYAxis, 1.0f));
    EXPECT_FALSE(turned.IsSleeping());
    Rigidbody& released = MakeSleepingBody("Released", {15.0f, 5.0f, 0.0f});
    released.SetIsKinematic(false);
    EXPECT_FALSE(released.IsSleeping());
}

// A body stands on its box as the box is turned in the world: a plank turned upright rests on its end.
TEST_F(RigidbodyTest, ATurnedBodyRestsOnItsTurnedBox)
{
    MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    Rigidbody& plank = MakeBody("Plank", {0.0f, 3.0f, 0.0f});
    plank.GetGameObject()->QueryComponent<BoxCollider>()->SetSize({4.0f, 1.0f, 1.0f});
    plank.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kZAxis, 1.5707964f));
    plank.SetConstraints(0x70);
    Steps(100);
    EXPECT_NEAR(PositionOf(plank).y, 2.0f, 0.05f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxesAndKeepOnlyTheFreezeBits)
{
    // Frozen on y, the body does not fall; frozen on x, a speed along x moves nothing while z still moves.
    Rigidbody& held = MakeBody("Held", {0.0f, 5.0f, 0.0f});
    held.SetConstraints(0xFF);
    EXPECT_EQ(held.GetConstraints(), 0x7E);
    Rigidbody& slid = MakeBody("Slid", {0.0f, 5.0f, 10.0f});
    slid.SetConstraints(0x2 | 0x4);
    slid.SetVelocity({3.0f, 0.0f, 1.0f});
    Steps(10);
    EXPECT_EQ(PositionOf(held), Vector3f(0.0f, 5.0f, 0.0f));
    EXPECT_FLOAT_EQ(PositionOf(slid).x, 0.0f);
    EXPECT_FLOAT_EQ(PositionOf(slid).y, 5.0f);
    EXPECT_NEAR(PositionOf(slid).z, 10.2f, 1e-4f);

    // A tilted box landing on its edge tips over unless its rotation is frozen.
    MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    const Quaternionf tilt = AxisAngleToQuaternion(Vector3f::kZAxis, 0.5f);
    Rigidbody& tipped = MakeBody("Tipped", {-5.0f, 1.0f, 0.0f});
    Rigidbody& upright = MakeBody("Upright", {5.0f, 1.0f, 0.0f});
    for (Rigidbody* body : {&tipped, &upright})
        body->GetGameObject()->GetTransform()->SetRotation(tilt);
    upright.SetConstraints(0x10 | 0x20 | 0x40);
    Steps(30);
    EXPECT_LT(std::fabs(Dot(tipped.GetRotation(), tilt)), 0.999f);
    EXPECT_EQ(Magnitude(upright.GetAngularVelocity()), 0.0f);
    const Quaternionf kept = upright.GetRotation();
    EXPECT_NEAR(std::fabs(Dot(kept, tilt)), 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWallThatADiscreteOnePassesThrough)
{
    // Each step moves the bodies 6 units, past a wall 0.1 thick between two of their poses.
    MakeBox("Wall", {5.0f, 0.0f, 0.0f}, {0.1f, 40.0f, 40.0f});
    Rigidbody& discrete = MakeBody("Discrete", {0.0f, -10.0f, 0.0f});
    Rigidbody& swept = MakeBody("Swept", {0.0f, 10.0f, 0.0f});
    swept.SetCollisionDetectionMode(1);
    EXPECT_EQ(swept.GetCollisionDetectionMode(), 1);
    for (Rigidbody* body : {&discrete, &swept})
    {
        body->SetUseGravity(false);
        body->SetVelocity({300.0f, 0.0f, 0.0f});
    }
    // The swept body stops where a sphere of half its thinnest half side meets the wall's face at 4.95.
    Steps(1);
    EXPECT_NEAR(PositionOf(swept).x, 4.95f - 0.25f, 1e-3f);
    Steps(2);
    EXPECT_GT(PositionOf(discrete).x, 10.0f);
    EXPECT_LT(PositionOf(swept).x, 5.0f);
}

TEST_F(RigidbodyTest, InterpolationBlendsThePreviousAndCurrentPosesAndExtrapolationRunsAhead)
{
    Rigidbody& smooth = MakeBody("Smooth", {0.0f, 0.0f, 0.0f});
    Rigidbody& ahead = MakeBody("Ahead", {0.0f, 0.0f, 10.0f});
    smooth.SetInterpolation(Rigidbody::Interpolation::Interpolate);
    ahead.SetInterpolation(Rigidbody::Interpolation::Extrapolate);
    for (Rigidbody* body : {&smooth, &ahead})
    {
        body->SetUseGravity(false);
        body->SetVelocity({1.0f, 0.0f, 0.0f});
    }
    Steps(2);
    // Interpolation starts once the body has been simulated from a known pose.
    const float before = 0.02f;
    const float after = 0.04f;
    smooth.Interpolate(0.25f, 0.005f);
    ahead.Interpolate(0.25f, 0.005f);
    EXPECT_NEAR(PositionOf(smooth).x, before * 0.75f + after * 0.25f, 1e-5f);
    EXPECT_NEAR(PositionOf(ahead).x, after + 0.005f, 1e-5f);

    // Before the next fixed step the true pose comes back, and the step goes on from it; no speed is told again.
    MessageRecorder& log = Record(smooth);
    m_Manager->OnFirstFixedStep();
    EXPECT_NEAR(PositionOf(smooth).x, after, 1e-5f);
    EXPECT_TRUE(log.velocities.empty());
    Steps(1);
    EXPECT_NEAR(PositionOf(smooth).x, 0.06f, 1e-5f);
}

// A body below another body in the hierarchy is written back after it, so that the parent's move does not carry the
// child a second time: both fall side by side, whichever was made first.
TEST_F(RigidbodyTest, ABodyBelowAFallingBodyFallsWithItAndNoFaster)
{
    Rigidbody& child = MakeBody("Child", {0.0f, 5.0f, 0.0f});
    Rigidbody& parent = MakeBody("Parent", {3.0f, 5.0f, 0.0f});
    child.GetGameObject()->GetTransform()->SetParent(parent.GetGameObject()->GetTransform());
    Steps(10);
    EXPECT_LT(PositionOf(parent).y, 4.9f);
    EXPECT_NEAR(PositionOf(child).y, PositionOf(parent).y, 1e-4f);
    EXPECT_NEAR(PositionOf(child).x, 0.0f, 1e-4f);
}

// A body whose game object goes inactive keeps its motion, and goes on with it when it comes back.
TEST_F(RigidbodyTest, ABodyKeepsItsVelocityWhileItsGameObjectIsInactive)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 0.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.GetGameObject()->Deactivate(DeactivateMode::Normal);
    Steps(5);
    body.GetGameObject()->Activate();
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 1e-5f);
    Steps(5);
    EXPECT_NEAR(PositionOf(body).x, 0.1f, 1e-4f);
}

// Below the depth up to which parents are written back first, a body says so, and is simulated all the same.
TEST_F(RigidbodyTest, ABodyTooDeepForTheOrderSaysSoAndStillFalls)
{
    const LogCapture log;
    Transform* parent = nullptr;
    for (int depth = 0; depth < 70; ++depth)
    {
        Transform* transform = CreateGameObjectWithTransform("Link").GetTransform();
        transform->SetParent(parent);
        parent = transform;
    }
    BoxCollider& box = MakeBox("Deep", {0.0f, 5.0f, 0.0f}, Vector3f::kOne);
    box.GetGameObject()->GetTransform()->SetParent(parent);
    Rigidbody& deep = *static_cast<Rigidbody*>(AddComponent(*box.GetGameObject(), ClassID::Rigidbody));
    EXPECT_THAT(log.Errors(), testing::Contains("Too deep hierarchy to perform rigidbody ordering. Nested "
                                                "rigidbodies might look strange"));
    Steps(10);
    EXPECT_LT(PositionOf(deep).y, 4.9f);
}

TEST_F(RigidbodyTest, ABodyTakesTheCollidersBelowItAndGivesThemBackWhenItGoes)
{
    Rigidbody& body = MakeBody("Body", {0.0f, 0.0f, 0.0f});
    BoxCollider& child = MakeBox("Child", {2.0f, 0.0f, 0.0f}, Vector3f::kOne);
    child.GetGameObject()->GetTransform()->SetParent(body.GetGameObject()->GetTransform());
    EXPECT_EQ(child.GetAttachedRigidbody(), &body);
    EXPECT_EQ(body.GetShapeColliders().size(), 2u);

    body.GetGameObject()->Deactivate(DeactivateMode::Normal);
    EXPECT_FALSE(body.IsInWorld());
    body.GetGameObject()->Activate();
    EXPECT_TRUE(body.IsInWorld());
    EXPECT_EQ(child.GetAttachedRigidbody(), &body);

    body.SetConstraints(0xFF);
    EXPECT_EQ(body.GetConstraints(), 0x7E);

    // Moved out from under the body, the collider stands on its own again.
    child.GetGameObject()->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(child.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(body.GetShapeColliders().size(), 1u);

    // Moved under another body, it goes over to that one; out of the world it has none.
    Rigidbody& other = MakeBody("Other", {0.0f, 5.0f, 0.0f});
    child.GetGameObject()->GetTransform()->SetParent(body.GetGameObject()->GetTransform());
    child.GetGameObject()->GetTransform()->SetParent(other.GetGameObject()->GetTransform(),
                                                     ReparentMode::KeepLocalValues);
    EXPECT_EQ(child.GetAttachedRigidbody(), &other);
    EXPECT_EQ(body.GetShapeColliders().size(), 1u);
    child.SetEnabled(false);
    EXPECT_EQ(child.GetAttachedRigidbody(), nullptr);
    child.SetEnabled(true);

    // A body taken off its active game object lets its colliders go to the next one above, or stand alone.
    DestroyObjectImmediate(&other);
    EXPECT_EQ(child.GetAttachedRigidbody(), nullptr);
    EXPECT_TRUE(child.HasShape());
}

TEST_F(RigidbodyTest, AColliderPassesOverABodyWhoseGameObjectIsInactive)
{
    Rigidbody& top = MakeBody("Top", {0.0f, 0.0f, 0.0f});
    Rigidbody& middle = MakeBody("Middle", {0.0f, 2.0f, 0.0f});
    middle.GetGameObject()->GetTransform()->SetParent(top.GetGameObject()->GetTransform());
    BoxCollider& child = MakeBox("Child", {0.0f, 4.0f, 0.0f}, Vector3f::kOne);
    child.GetGameObject()->GetTransform()->SetParent(middle.GetGameObject()->GetTransform());
    EXPECT_EQ(child.GetAttachedRigidbody(), &middle);
    // Asked while the body between them is inactive, the collider looks past it.
    middle.GetGameObject()->Deactivate(DeactivateMode::Normal);
    EXPECT_FALSE(child.HasShape());
    EXPECT_EQ(child.FindNewAttachedRigidbody(nullptr), &top);
    EXPECT_EQ(child.FindNewAttachedRigidbody(&top), nullptr);
}
} // namespace

namespace
{
TEST_F(RigidbodyTest, AColliderDestroyedWhileTouchingEndsItsPairSafely)
{
    BoxCollider& floor = MakeBox("Floor", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 1.0f, 0.0f});
    // The floor's own collider goes; its game object stays.
    MessageRecorder& boxLog = Record(box);
    Steps(5);
    ASSERT_FALSE(boxLog.journal.empty());

    DestroyObjectImmediate(&floor);
    Steps(1);
    EXPECT_EQ(boxLog.journal.back(), "OnCollisionExit");
    Steps(20);
    EXPECT_LT(PositionOf(box).y, 0.5f);
}

TEST_F(RigidbodyTest, ABodyWithoutAWorldAnswersRestValues)
{
    SetManagerInContext(ManagerSlot::PhysicsManager, nullptr);
    Rigidbody& body = MakeBody("Lone", {1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(body.IsInWorld());
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.MoveRotation(Quaternionf::kIdentity);
    body.SetMass(0.0f);
    body.CheckConsistency();
    EXPECT_EQ(body.GetMass(), 1e-7f);
    EXPECT_EQ(body.GetVelocity(), Vector3f::kZero);
    EXPECT_EQ(body.GetRotation(), Quaternionf::kIdentity);
    EXPECT_FALSE(body.IsSleeping());
    SetManagerInContext(ManagerSlot::PhysicsManager, m_Manager);
}
} // namespace

namespace
{
TEST_F(RigidbodyTest, RootMotionMovesAKinematicBodyAndSetsADynamicBodysVelocity)
{
    Rigidbody& walker = MakeBody("Walker", {0.0f, 0.0f, 0.0f});
    walker.SetUseGravity(false);
    walker.SetVelocity({0.0f, -3.0f, 0.0f});

    // A frame that took no time gives no velocity and leaves the motion for later.
    RunOpeningFrames();
    GetTimeManager()->SetTimeScale(0.0f);
    BeginFrameAfter(0.05);
    AnimatorMove still{{1.0f, 1.0f, 0.0f}, Quaternionf::kIdentity, 1.0f, false};
    ASSERT_EQ(GetTimeManager()->GetDeltaTime(), 0.0f);
    walker.GetGameObject()->SendMessageToComponents(Messages::kOnAnimatorMoveBuiltin,
                                                    MessageArgument::FromRecord(MessageParameter::RootMotion, &still));
    EXPECT_FALSE(still.handled);
    EXPECT_EQ(walker.GetVelocity(), Vector3f(0.0f, -3.0f, 0.0f));

    GetTimeManager()->SetTimeScale(1.0f);
    BeginFrameAfter(0.05);
    const float deltaTime = GetTimeManager()->GetDeltaTime();
    ASSERT_GT(deltaTime, 0.0f);
    AnimatorMove keepFall{{1.0f, 1.0f, 0.0f}, Quaternionf::kIdentity, 1.0f, false};
    walker.ApplyAnimatorMove(keepFall);
    EXPECT_TRUE(keepFall.handled);
    EXPECT_NEAR(walker.GetVelocity().x, 1.0f / deltaTime, 1e-3f);
    EXPECT_NEAR(walker.GetVelocity().y, -3.0f, 1e-4f);
    AnimatorMove takeAnimation{{0.0f, 1.0f, 0.0f}, Quaternionf::kIdentity, 0.0f, false};
    walker.ApplyAnimatorMove(takeAnimation);
    EXPECT_NEAR(walker.GetVelocity().y, 1.0f / deltaTime, 1e-3f);
    // A record handled already changes nothing.
    walker.ApplyAnimatorMove(takeAnimation);
    AnimatorMove handled{{5.0f, 5.0f, 5.0f}, Quaternionf::kIdentity, 0.0f, true};
    walker.ApplyAnimatorMove(handled);
    EXPECT_NEAR(walker.GetVelocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(walker.GetVelocity().y, 1.0f / deltaTime, 1e-3f);
    // Without gravity no force holds the body up: the step keeps the velocity.
    Steps(1, 0.02f);
    EXPECT_NEAR(walker.GetVelocity().y, 1.0f / deltaTime, 1e-3f);

    // A turned body moves as the animation says in the world, keeps its own fall, and takes the animation's turn.
    Rigidbody& turned = MakeBody("Turned", {20.0f, 0.0f, 0.0f});
    turned.SetUseGravity(false);
    turned.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, 1.0f));
    Steps(1, 0.02f);
    turned.SetVelocity({0.0f, -2.0f, 0.0f});
    const Quaternionf facing = AxisAngleToQuaternion(Vector3f::kYAxis, 0.5f);
    AnimatorMove walk{{deltaTime, 0.0f, 2.0f * deltaTime}, facing, 1.0f, false};
    turned.ApplyAnimatorMove(walk);
    EXPECT_NEAR(turned.GetVelocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(turned.GetVelocity().y, -2.0f, 1e-4f);
    EXPECT_NEAR(turned.GetVelocity().z, 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(Dot(turned.GetRotation(), facing)), 1.0f, 1e-6f);

    Rigidbody& lift = MakeBody("Lift", {0.0f, 5.0f, 0.0f});
    lift.SetIsKinematic(true);
    AnimatorMove up{{0.0f, 2.0f, 0.0f}, facing, 1.0f, false};
    lift.ApplyAnimatorMove(up);
    EXPECT_TRUE(up.handled);
    EXPECT_EQ(lift.GetPosition(), Vector3f(0.0f, 7.0f, 0.0f));
    EXPECT_NEAR(std::fabs(Dot(lift.GetRotation(), facing)), 1.0f, 1e-6f);

    // Under gravity the weight is the share of the fall the body keeps: at 0 the animation holds it up for the step.
    constexpr float kStep = 0.02f;
    for (const float weight : {0.0f, 0.5f, 1.0f})
    {
        Rigidbody& hopper = MakeBody("Hopper", {0.0f, 0.0f, 10.0f + 10.0f * weight});
        AnimatorMove hop{{0.0f, deltaTime, 0.0f}, Quaternionf::kIdentity, weight, false};
        hopper.ApplyAnimatorMove(hop);
        const float before = hopper.GetVelocity().y;
        Steps(1, kStep);
        EXPECT_NEAR(hopper.GetVelocity().y - before, weight * m_Manager->GetGravity().y * kStep, 1e-3f) << weight;
    }
}
} // namespace
