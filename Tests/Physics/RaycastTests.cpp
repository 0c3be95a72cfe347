#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Physics/PhysicsTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace
{
class RaycastTest : public PhysicsTest
{
protected:
    // A ray straight into the screen (+z) from a point in front of it.
    static PhysicsRay IntoScreen(float x, float y) { return {{x, y, -10.0f}, {0.0f, 0.0f, 1.0f}}; }

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
};

TEST_F(RaycastTest, AFlatBoxIsHitOnePixelInsideItsEdgeAndMissedOnePixelOutside)
{
    // An orthographic screen of 480 pixels over 2 world units: one pixel is 1/240 unit.
    constexpr float kPixel = 2.0f / 480.0f;
    BoxCollider& button = MakeBox("Button", {0.25f, -0.5f, 0.0f}, {0.5f, 0.25f, 0.0f});
    const float left = 0.0f;
    const float right = 0.5f;
    const float bottom = -0.625f;
    const float top = -0.375f;

    const struct
    {
        float x, y;
        bool hits;
    } cases[] = {
        {left + kPixel, -0.5f, true},   {left - kPixel, -0.5f, false},  {right - kPixel, -0.5f, true},
        {right + kPixel, -0.5f, false}, {0.25f, bottom + kPixel, true}, {0.25f, bottom - kPixel, false},
        {0.25f, top - kPixel, true},    {0.25f, top + kPixel, false},
    };
    for (const auto& point : cases)
    {
        RaycastHit hit;
        EXPECT_EQ(m_Manager->Raycast(IntoScreen(point.x, point.y), kInfinity, hit, PhysicsManager::kAllLayers),
                  point.hits)
            << point.x << ", " << point.y;
        if (point.hits)
        {
            EXPECT_EQ(hit.collider, &button);
            EXPECT_FLOAT_EQ(hit.distance, 10.0f);
            EXPECT_EQ(hit.normal, Vector3f(0.0f, 0.0f, -1.0f));
            EXPECT_FLOAT_EQ(hit.point.z, 0.0f);
        }
    }
}

TEST_F(RaycastTest, TheNearerOfTwoStackedBoxesWinsAndRaycastAllKeepsBoth)
{
    BoxCollider& back = MakeBox("Back", {0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 0.0f});
    BoxCollider& front = MakeBox("Front", {0.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 0.0f});

    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, PhysicsManager::kAllLayers));
    EXPECT_EQ(hit.collider, &front);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);

    const std::vector<RaycastHit>& all = m_Manager->RaycastAll(IntoScreen(0.0f, 0.0f), kInfinity, ~0u);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &back);
    EXPECT_EQ(all[1].collider, &front);

    // Beside the front box only the back one is there; a distance short of it finds nothing.
    ASSERT_TRUE(m_Manager->Raycast(IntoScreen(0.75f, 0.0f), kInfinity, hit, ~0u));
    EXPECT_EQ(hit.collider, &back);
    EXPECT_FALSE(m_Manager->Raycast(IntoScreen(0.75f, 0.0f), 10.5f, hit, ~0u));
    EXPECT_TRUE(m_Manager->Raycast(IntoScreen(0.75f, 0.0f), 11.0f, hit, ~0u));
}

TEST_F(RaycastTest, AMoveOrResizeMadeInTheSameFrameCountsWithoutAStep)
{
    BoxCollider& box = MakeBox("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f});
    GetTimeManager()->SetTimeScale(0.0f);
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, ~0u));

    box.GetGameObject()->GetTransform()->SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_FALSE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, ~0u));
    EXPECT_TRUE(m_Manager->Raycast(IntoScreen(3.0f, 0.0f), kInfinity, hit, ~0u));

    box.SetCenter({-3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, ~0u));
    box.GetGameObject()->GetTransform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    EXPECT_FALSE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, ~0u));
    EXPECT_TRUE(m_Manager->Raycast(IntoScreen(1.5f, 0.0f), kInfinity, hit, ~0u));
}

TEST_F(RaycastTest, LayerMasksTriggersAndInactiveCollidersDecideWhatIsSeen)
{
    BoxCollider& box = MakeBox("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    box.GetGameObject()->SetLayer(5);
    RaycastHit hit;
    EXPECT_FALSE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, ~(1u << 5)));
    EXPECT_TRUE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, 1u << 5));
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);

    box.SetEnabled(false);
    EXPECT_FALSE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));
    box.GetGameObject()->GetTransform()->SetPosition({3.0f, 4.0f, 5.0f});
    EXPECT_EQ(box.GetBounds().center, Vector3f(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(box.GetBounds().extent, Vector3f::kZero);
    box.GetGameObject()->GetTransform()->SetPosition(Vector3f::kZero);
    box.SetEnabled(true);
    EXPECT_TRUE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));

    // A trigger made while raycasts ignore triggers stays hidden until its flag is set again.
    m_Manager->SetRaycastsHitTriggers(false);
    box.SetIsTrigger(true);
    m_Manager->SetRaycastsHitTriggers(true);
    EXPECT_FALSE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));
    box.SetIsTrigger(true);
    EXPECT_TRUE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));
    // Set again after raycasts came to ignore triggers, the flag hides it.
    m_Manager->SetRaycastsHitTriggers(false);
    box.SetIsTrigger(true);
    EXPECT_FALSE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));
    m_Manager->SetRaycastsHitTriggers(true);
    box.SetIsTrigger(true);
    // A solid box told it is solid again stays in sight, whatever the setting for triggers.
    box.SetIsTrigger(false);
    m_Manager->SetRaycastsHitTriggers(false);
    box.SetIsTrigger(false);
    EXPECT_TRUE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));

    box.GetGameObject()->Deactivate(DeactivateMode::Normal);
    EXPECT_FALSE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));
}

TEST_F(RaycastTest, ARayStartingInsideABoxMissesIt)
{
    MakeBox("Box", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    RaycastHit hit;
    EXPECT_FALSE(m_Manager->Raycast({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, kInfinity, hit, ~0u));
    EXPECT_TRUE(m_Manager->Raycast({{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 1.0f}}, kInfinity, hit, ~0u));
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);
}

TEST_F(RaycastTest, ARotatedScaledBoxIsHitOnItsWorldFace)
{
    BoxCollider& box = MakeBox("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Transform& transform = *box.GetGameObject()->GetTransform();
    transform.SetLocalScale({2.0f, -1.0f, 0.5f});
    EXPECT_EQ(box.GetHalfExtents(), Vector3f(1.0f, 0.5f, 0.25f));
    // A quarter turn about y puts the box's x axis along world z.
    transform.SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, 3.14159265f / 2.0f));
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, ~0u));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(box.GetBounds().extent.z, 1.0f, 1e-5f);

    // A box with centre (0, 1, 0) under a scale of 2 sits two units above its transform.
    transform.SetRotation(Quaternionf::kIdentity);
    transform.SetLocalScale({2.0f, 2.0f, 2.0f});
    box.SetCenter({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(box.GetWorldCenter(), Vector3f(0.0f, 2.0f, 0.0f));
}

TEST_F(RaycastTest, ANonFiniteSizeMakesNoShape)
{
    LogCapture log;
    GameObject& gameObject = CreateGameObjectWithTransform("Broken");
    gameObject.Deactivate(DeactivateMode::Normal);
    auto* box = static_cast<BoxCollider*>(AddComponent(gameObject, ClassID::BoxCollider));
    box->SetSize({std::nanf(""), 1.0f, 1.0f});
    gameObject.Activate();
    EXPECT_FALSE(box->HasShape());
    EXPECT_THAT(log.Errors(), testing::ElementsAre("This collider has some illegal parameters. Choose 'Reset' in the "
                                                   "component popup menu to fix it."));
    // Once its size is sound, a request to build the collider anew gives it its shape.
    box->SetSize({1.0f, 1.0f, 1.0f});
    gameObject.SendMessageToComponents(Messages::kForceRecreateCollider);
    EXPECT_TRUE(box->HasShape());
    RaycastHit hit;
    EXPECT_TRUE(m_Manager->Raycast({{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit, 0xFFFFFFFFu));

    // So is a centre that is not a number.
    box->SetCenter({0.0f, std::nanf(""), 0.0f});
    gameObject.SendMessageToComponents(Messages::kForceRecreateCollider);
    EXPECT_FALSE(box->HasShape());
    EXPECT_EQ(log.Errors().size(), 2u);
}

// Enabling what is enabled, or asking a disabled or inactive collider to be built anew, changes nothing in the world.
TEST_F(RaycastTest, OnlyAnEnabledColliderOnAnActiveGameObjectEntersTheWorld)
{
    BoxCollider& first = MakeBox("First", {0.0f, 0.0f, 0.0f}, Vector3f::kOne);
    BoxCollider& second = MakeBox("Second", {5.0f, 0.0f, 0.0f}, Vector3f::kOne);
    first.SetEnabled(true);
    EXPECT_THAT(Collider::GetWorldColliders(), testing::ElementsAre(&first, &second));

    first.SetEnabled(false);
    first.GetGameObject()->SendMessageToComponents(Messages::kForceRecreateCollider);
    EXPECT_FALSE(first.HasShape());

    GameObject& inactive = *second.GetGameObject();
    inactive.Deactivate(DeactivateMode::Normal);
    second.SetEnabled(false);
    second.SetEnabled(true);
    EXPECT_FALSE(second.HasShape());

    // A material given while the collider is out of the world is the one its shape takes when it comes in.
    auto* material = static_cast<PhysicMaterial*>(CreateObjectFromClassID(ClassID::PhysicMaterial));
    material->SetBounciness(1.0f);
    second.SetMaterial(PPtr<PhysicMaterial>(material));
    inactive.Activate();
    ASSERT_TRUE(second.HasShape());
    EXPECT_EQ(second.GetMaterialIndex(), material->GetKitMaterialIndex());
    EXPECT_NE(second.GetMaterialIndex(), PhysicsManager::kDefaultMaterialIndex);

    // A shape made while raycasts hit triggers is seen as a trigger.
    m_Manager->SetRaycastsHitTriggers(true);
    second.SetIsTrigger(true);
    EXPECT_FALSE(second.IsHiddenFromRaycasts());
}

// A collider in the world that loads stored values takes their material at once, and leaves the world when they
// say it is disabled.
TEST_F(RaycastTest, AColliderLoadedIntoTheWorldTakesItsStoredMaterialAndEnabledFlag)
{
    const auto store = [](Collider& collider) {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer writer(sink, kNoTransferFlags);
        collider.TransferWrite(writer);
        writer.FinishWriting();
        return Bytes(buffer.begin(), buffer.end());
    };
    const auto load = [](Collider& collider, const Bytes& stored) {
        MemoryCacheReader source(stored);
        BinaryReadTransfer reader(source, 0, stored.size(), kNoTransferFlags);
        collider.TransferRead(reader);
        reader.End();
        collider.OnLoaded(LoadMode::FromFile);
    };
    auto* material = static_cast<PhysicMaterial*>(CreateObjectFromClassID(ClassID::PhysicMaterial));
    BoxCollider& bouncy = MakeBox("Bouncy", {20.0f, 0.0f, 0.0f}, Vector3f::kOne);
    bouncy.SetMaterial(PPtr<PhysicMaterial>(material));
    BoxCollider& disabled = MakeBox("Disabled", {20.0f, 0.0f, 0.0f}, Vector3f::kOne);
    disabled.SetEnabled(false);

    BoxCollider& box = MakeBox("Box", {0.0f, 0.0f, 0.0f}, Vector3f::kOne);
    ASSERT_EQ(box.GetMaterialIndex(), PhysicsManager::kDefaultMaterialIndex);
    load(box, store(bouncy));
    ASSERT_TRUE(box.HasShape());
    EXPECT_EQ(box.GetMaterialIndex(), material->GetKitMaterialIndex());
    load(box, store(disabled));
    EXPECT_FALSE(box.HasShape());
    EXPECT_FALSE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));
}

TEST_F(RaycastTest, AShortLayerMatrixIsPaddedWithLayersThatCollideWithAll)
{
    m_Manager->SetLayerCollisionMatrix({0xFFFFFFFFu & ~(1u << 5), 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    EXPECT_FALSE(m_Manager->GetLayersCollide(0, 5));
    EXPECT_FALSE(m_Manager->GetLayersCollide(5, 0));
    EXPECT_TRUE(m_Manager->GetLayersCollide(20, 31));
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);

    // Only entry min(i, j) is read.
    std::vector<std::uint32_t> matrix(32, 0xFFFFFFFFu);
    matrix[5] &= ~(1u << 3);
    m_Manager->SetLayerCollisionMatrix(matrix);
    EXPECT_TRUE(m_Manager->GetLayersCollide(3, 5));
}
} // namespace

TEST_F(RaycastTest, ASweptCapsuleMeetsTheNearestBoxWhereItsSideTouchesIt)
{
    BoxCollider& wall = MakeBox("Wall", {0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 1.0f});
    BoxCollider& nearer = MakeBox("Nearer", {3.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f});
    const Vector3f forward(0.0f, 0.0f, 1.0f);

    // A sphere of radius 0.5 from the origin meets the wall's face at z 4.5 after 4 units.
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, 10.0f, hit, PhysicsManager::kAllLayers));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    EXPECT_EQ(hit.barycentric, Vector2f());

    // Too short, or masked out.
    EXPECT_FALSE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, 3.9f, hit, PhysicsManager::kAllLayers));
    wall.GetGameObject()->SetLayer(3);
    EXPECT_FALSE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, 10.0f, hit, ~(1u << 3)));
    wall.GetGameObject()->SetLayer(0);

    // A capsule lying along x reaches the flat box off to the side, which a sphere on the same path passes by, and
    // is nearer than the wall.
    ASSERT_TRUE(m_Manager->CapsuleCast({0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 0.5f, forward, 10.0f, hit,
                                       PhysicsManager::kAllLayers));
    EXPECT_EQ(hit.collider, &nearer);
    EXPECT_NEAR(hit.distance, 1.5f, 0.01f);

    // A move made in the same frame counts, and an unbounded sweep goes a million units.
    wall.GetGameObject()->GetTransform()->SetPosition({0.0f, 0.0f, 50000.0f});
    nearer.SetEnabled(false);
    ASSERT_TRUE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, kInfinity, hit, PhysicsManager::kAllLayers));
    EXPECT_NEAR(hit.distance, 49999.0f, 1.0f);
    wall.GetGameObject()->GetTransform()->SetPosition({0.0f, 0.0f, 2000000.0f});
    EXPECT_FALSE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, kInfinity, hit, PhysicsManager::kAllLayers));

    // A sphere of no radius goes as a ray would; one that starts inside a box meets it at once.
    wall.GetGameObject()->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    ASSERT_TRUE(m_Manager->CapsuleCast({}, {}, 0.0f, forward, 10.0f, hit, PhysicsManager::kAllLayers));
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    ASSERT_TRUE(m_Manager->CapsuleCast({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 5.0f}, 0.5f, forward, 10.0f, hit,
                                       PhysicsManager::kAllLayers));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.distance, 0.0f, 0.01f);

    // A flat box, as a button is, stops a sphere where its surface touches it.
    BoxCollider& button = MakeBox("Button", {0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 0.0f});
    ASSERT_TRUE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, 10.0f, hit, PhysicsManager::kAllLayers));
    EXPECT_EQ(hit.collider, &button);
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(m_Manager->CapsuleCast({}, {}, nan, forward, 10.0f, hit, PhysicsManager::kAllLayers));
    EXPECT_FALSE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, nan, hit, PhysicsManager::kAllLayers));
    EXPECT_FALSE(m_Manager->CapsuleCast({}, {}, -0.5f, forward, 10.0f, hit, PhysicsManager::kAllLayers));

    // Half a million units off, an unbounded sweep still reaches the wall.
    wall.GetGameObject()->GetTransform()->SetPosition({0.0f, 0.0f, 500000.0f});
    button.SetEnabled(false);
    ASSERT_TRUE(m_Manager->CapsuleCast({}, {}, 0.5f, forward, kInfinity, hit, PhysicsManager::kAllLayers));
    EXPECT_NEAR(hit.distance, 499999.0f, 1.0f);
}

// An unbounded ray reaches a box at any distance; a distance that is not a number reaches none.
TEST_F(RaycastTest, AnUnboundedRayReachesAnyDistanceAndANaNDistanceNone)
{
    BoxCollider& far = MakeBox("Far", {0.0f, 0.0f, 1e30f}, {1e25f, 1e25f, 1e25f});
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), kInfinity, hit, ~0u));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_TRUE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), kInfinity, ~0u));
    EXPECT_EQ(m_Manager->RaycastAll(IntoScreen(0.0f, 0.0f), kInfinity, ~0u).size(), 1u);
    // Each call starts a new list.
    EXPECT_EQ(m_Manager->RaycastAll(IntoScreen(0.0f, 0.0f), kInfinity, ~0u).size(), 1u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(m_Manager->Raycast(IntoScreen(0.0f, 0.0f), nan, hit, ~0u));
    EXPECT_FALSE(m_Manager->RaycastAny(IntoScreen(0.0f, 0.0f), nan, ~0u));
    EXPECT_TRUE(m_Manager->RaycastAll(IntoScreen(0.0f, 0.0f), nan, ~0u).empty());
}

namespace
{
std::vector<std::string> StoredFields(Object& object)
{
    TypeTree tree;
    BuildTypeTree(object, tree, kNoTransferFlags);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.GetType()) + " " + std::string(child.GetName()));
    return fields;
}

using StoredFormTest = PhysicsTest;

TEST_F(StoredFormTest, CollidersAndThePhysicsSettingsKeepTheirMaterialReferences)
{
    using testing::ElementsAre;
    BoxCollider& box = MakeBox("Box", {0.0f, 0.0f, 0.0f}, Vector3f::kOne);
    EXPECT_THAT(StoredFields(box),
                ElementsAre("PPtr<GameObject> m_GameObject", "PPtr<PhysicMaterial> m_Material", "bool m_IsTrigger",
                            "bool m_Enabled", "Vector3f m_Size", "Vector3f m_Center"));
    EXPECT_THAT(StoredFields(*m_Manager),
                ElementsAre("Vector3f m_Gravity", "PPtr<PhysicMaterial> m_DefaultMaterial", "float m_BounceThreshold",
                            "float m_SleepVelocity", "float m_SleepAngularVelocity", "float m_MaxAngularVelocity",
                            "float m_MinPenetrationForPenalty", "int m_SolverIterationCount",
                            "bool m_RaycastsHitTriggers", "vector m_LayerCollisionMatrix"));
    // Settings stored under the field's old spelling are read as the bounce threshold.
    EXPECT_TRUE(
        TransferNameConversions::Get().HasFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"));
}

TEST_F(StoredFormTest, ARigidbodyStoresItsFieldsAtVersionTwoAndReadsOnlyTheFreezeBits)
{
    using testing::ElementsAre;
    Rigidbody& body = MakeBody("Body", {0.0f, 0.0f, 0.0f});
    EXPECT_THAT(StoredFields(body),
                ElementsAre("PPtr<GameObject> m_GameObject", "float m_Mass", "float m_Drag", "float m_AngularDrag",
                            "bool m_UseGravity", "bool m_IsKinematic", "UInt8 m_Interpolate", "int m_Constraints",
                            "int m_CollisionDetection"));
    TypeTree tree;
    BuildTypeTree(body, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Version, 2);

    body.SetMass(2.0f);
    body.SetDrag(0.5f);
    body.SetAngularDrag(0.25f);
    body.SetUseGravity(false);
    body.SetIsKinematic(true);
    body.SetInterpolation(Rigidbody::Interpolation::Extrapolate);
    body.SetConstraints(0x12);
    body.SetCollisionDetectionMode(2);
    dynamic_array<std::uint8_t> buffer;
    ASSERT_TRUE(WriteObjectToBuffer(body, buffer, kNoTransferFlags));
    Bytes stored(buffer.begin(), buffer.end());
    // The flags and the interpolation mode, padded to four bytes, then the constraints and the detection mode.
    const Bytes fields = Pack(2.0f, 0.5f, 0.25f, false, true, std::uint8_t{2}, std::uint8_t{0}, 0x12, 2);
    ASSERT_GE(stored.size(), fields.size());
    EXPECT_EQ(Bytes(stored.end() - static_cast<std::ptrdiff_t>(fields.size()), stored.end()), fields);

    // Read back with every bit of the constraints set, only the freeze bits are kept.
    const Bytes allBits = Pack(0xFF);
    std::copy(allBits.begin(), allBits.end(), stored.end() - 8);
    body.ResetDefaults();
    ASSERT_TRUE(ReadObjectFromBuffer(body, stored, kNoTransferFlags));
    EXPECT_EQ(body.GetConstraints(), 0x7E);
    EXPECT_EQ(body.GetInterpolation(), Rigidbody::Interpolation::Extrapolate);
    EXPECT_EQ(body.GetCollisionDetectionMode(), 2);
    EXPECT_EQ(body.GetMass(), 2.0f);
    EXPECT_TRUE(body.GetIsKinematic());
}

TEST_F(StoredFormTest, ABoxStoresItsSizeThenItsCentreAfterTheColliderFieldsAtVersionTwo)
{
    BoxCollider& box = MakeBox("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
    box.SetCenter({4.0f, 5.0f, 6.0f});
    TypeTree tree;
    TypeTreeTransfer describe(tree, kNoTransferFlags, &box, sizeof(box));
    box.TransferTypeTree(describe);
    EXPECT_EQ(tree.m_Version, 2);

    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer writer(sink, kNoTransferFlags);
    box.TransferWrite(writer);
    writer.FinishWriting();
    const Bytes stored(buffer.begin(), buffer.end());
    // The trigger and enabled flags, padded to four bytes, then size and centre.
    const Bytes fields = Pack(false, true, std::uint16_t{0}, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    ASSERT_GE(stored.size(), fields.size());
    EXPECT_EQ(Bytes(stored.end() - static_cast<std::ptrdiff_t>(fields.size()), stored.end()), fields);

    // Read back into a box of another size, it takes the stored size and centre.
    BoxCollider& other = MakeBox("Other", {0.0f, 0.0f, 0.0f}, {9.0f, 9.0f, 9.0f});
    MemoryCacheReader source(stored);
    BinaryReadTransfer reader(source, 0, stored.size(), kNoTransferFlags);
    other.TransferRead(reader);
    reader.End();
    EXPECT_EQ(other.GetSize(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(other.GetCenter(), Vector3f(4.0f, 5.0f, 6.0f));
}
} // namespace
