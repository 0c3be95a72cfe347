#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Physics/PhysicMaterial.h"
#include "Tests/Physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr float kGravity = 9.81f;
constexpr float kStep = 0.02f;
// Bits 4 to 6: the boxes below neither tip nor spin, so that only friction and bounce decide where they go.
constexpr int kFreezeRotation = 0x70;

class MaterialTest : public PhysicsTest
{
protected:
    PhysicMaterial& MakeMaterial(float friction, float bounciness, MaterialCombine combine = MaterialCombine::Average)
    {
        auto* material = static_cast<PhysicMaterial*>(CreateObjectFromClassID(ClassID::PhysicMaterial));
        material->SetDynamicFriction(friction);
        material->SetStaticFriction(friction);
        material->SetBounciness(bounciness);
        material->SetFrictionCombine(combine);
        material->SetBounceCombine(combine);
        return *material;
    }

    static void Use(Component& component, PhysicMaterial* material)
    {
        component.GetGameObject()->QueryComponent<BoxCollider>()->SetMaterial(PPtr<PhysicMaterial>(material));
    }

    // A box of unit size on a fixed ramp that climbs towards +x at `degrees`, pushed down the slope at `speed`; both
    // of `material`.
    // Answers how far it went along the slope before it stopped, or the distance after `seconds` if it did not.
    float SlideDistance(float degrees, float speed, PhysicMaterial* material = nullptr, float seconds = 4.0f)
    {
        const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        const Quaternionf tilt = AxisAngleToQuaternion({0.0f, 0.0f, 1.0f}, angle);
        const Vector3f up(-std::sin(angle), std::cos(angle), 0.0f);
        const Vector3f down(-std::cos(angle), -std::sin(angle), 0.0f);
        BoxCollider& ramp = MakeBox("Ramp", {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 4.0f});
        ramp.GetGameObject()->GetTransform()->SetRotation(tilt);
        Use(ramp, material);
        Rigidbody& box = MakeBody("Box", up * 1.0f - down * 5.0f);
        box.GetGameObject()->GetTransform()->SetRotation(tilt);
        box.SetConstraints(kFreezeRotation);
        Use(box, material);
        // Held until it rests on the ramp, then pushed.
        for (int step = 0; step < 5; ++step)
        {
            Steps(1);
            box.SetVelocity(Vector3f::kZero);
        }
        const Vector3f start = PositionOf(box);
        box.SetVelocity(down * speed);
        const auto steps = static_cast<int>(seconds / kStep);
        for (int step = 0; step < steps && !box.IsSleeping(); ++step)
            Steps(1);
        return Dot(PositionOf(box) - start, down);
    }

    // The highest the bottom of a unit box climbs after it first lands, dropped from `height` onto a floor.
    float BounceHeight(float height, PhysicMaterial* boxMaterial, PhysicMaterial* floorMaterial = nullptr)
    {
        BoxCollider& floor = MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        Use(floor, floorMaterial);
        Rigidbody& box = MakeBody("Box", {0.0f, height + 0.5f, 0.0f});
        box.SetConstraints(kFreezeRotation);
        Use(box, boxMaterial);
        bool landed = false;
        float highest = 0.0f;
        const auto steps = static_cast<int>((4.0f * std::sqrt(2.0f * height / kGravity) + 0.5f) / kStep);
        for (int step = 0; step < steps; ++step)
        {
            Steps(1);
            const float bottom = PositionOf(box).y - 0.5f;
            if (!landed && box.GetVelocity().y >= 0.0f)
                landed = true;
            if (landed)
                highest = std::max(highest, bottom);
        }
        return highest;
    }

    // Reads the physics settings back with another solver iteration count, as a settings file would give them.
    void ReadSolverIterations(int count)
    {
        TypeTree tree;
        BuildTypeTree(*m_Manager, tree, kNoTransferFlags);
        std::size_t offset = 0;
        for (const TypeTree& field : tree.m_Children)
        {
            if (field.GetName() == "m_SolverIterationCount")
                break;
            offset += static_cast<std::size_t>(field.m_ByteSize);
        }
        dynamic_array<std::uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToBuffer(*m_Manager, bytes, kNoTransferFlags));
        ASSERT_LE(offset + sizeof(count), bytes.size());
        std::memcpy(bytes.data() + offset, &count, sizeof(count));
        ASSERT_TRUE(ReadObjectFromBuffer(*m_Manager, bytes, kNoTransferFlags));
    }
};

TEST_F(MaterialTest, ASlidingBoxStopsWhereItsFrictionSays)
{
    // v^2 / (2 g (mu cos a - sin a)) down a slope of angle a.
    const auto stoppingDistance = [](float friction, float degrees, float speed) {
        const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        return speed * speed / (2.0f * kGravity * (friction * std::cos(angle) - std::sin(angle)));
    };
    struct Case
    {
        const char* name;
        float friction;
        bool ownMaterial;
    };
    for (const Case& c : {Case{"the default material", 0.6f, false}, Case{"a rough material", 0.9f, true},
                          Case{"a slippery material", 0.3f, true}})
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PhysicMaterial* material = c.ownMaterial ? &MakeMaterial(c.friction, 0.0f) : nullptr;
        const float expected = stoppingDistance(c.friction, 10.0f, 3.0f);
        EXPECT_NEAR(SlideDistance(10.0f, 3.0f, material), expected, expected * 0.1f);
    }
}

TEST_F(MaterialTest, StaticFrictionHoldsABoxAtRestThatDynamicFrictionCouldNot)
{
    // tan 25 degrees is 0.47: a box at rest stays when static friction is above it, however low the dynamic one.
    PhysicMaterial& grippy = MakeMaterial(0.2f, 0.0f);
    grippy.SetStaticFriction(0.8f);
    EXPECT_NEAR(SlideDistance(25.0f, 0.0f, &grippy), 0.0f, 0.02f);

    TearDown();
    SetUp();
    PhysicMaterial& slick = MakeMaterial(0.2f, 0.0f);
    slick.SetStaticFriction(0.3f);
    EXPECT_GT(SlideDistance(25.0f, 0.0f, &slick, 1.0f), 1.0f);
}

TEST_F(MaterialTest, TheSettingsDefaultMaterialIsEverySurfacesMaterial)
{
    // At 28 degrees (tan 0.53) the default friction of 0.6 holds a box; a default material of 0.2 lets it go.
    EXPECT_NEAR(SlideDistance(28.0f, 0.0f), 0.0f, 0.02f);

    TearDown();
    SetUp();
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>(&MakeMaterial(0.2f, 0.0f)));
    EXPECT_GT(SlideDistance(28.0f, 0.0f, nullptr, 1.0f), 1.0f);
}

TEST_F(MaterialTest, ABoxBouncesToTheHeightItsBounceSays)
{
    // A bounce keeps e of the speed, so it climbs e^2 of the height it fell.
    struct Case
    {
        const char* name;
        float box;
        MaterialCombine boxCombine;
        float floor;
        float expected;
    };
    for (const Case& c :
         {Case{"full bounce on both", 1.0f, MaterialCombine::Average, 1.0f, 1.0f},
          Case{"half bounce on both", 0.5f, MaterialCombine::Average, 0.5f, 0.25f},
          Case{"averaged with a dead floor", 1.0f, MaterialCombine::Average, 0.0f, 0.25f},
          Case{"the box's maximum wins over the floor's average", 1.0f, MaterialCombine::Maximum, 0.0f, 1.0f},
          Case{"the box's minimum wins", 1.0f, MaterialCombine::Minimum, 0.5f, 0.25f},
          Case{"no bounce", 0.0f, MaterialCombine::Average, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PhysicMaterial& box = MakeMaterial(0.6f, c.box, c.boxCombine);
        PhysicMaterial& floor = MakeMaterial(0.6f, c.floor);
        EXPECT_NEAR(BounceHeight(2.0f, &box, &floor), 2.0f * c.expected, 0.1f);
    }
}

TEST_F(MaterialTest, AContactSlowerThanTheBounceThresholdDoesNotBounce)
{
    // Dropped 0.1, the box lands at 1.4 units a second.
    struct Case
    {
        float threshold;
        bool bounces;
    };
    for (const Case& c : {Case{2.0f, false}, Case{1.0f, true}})
    {
        SCOPED_TRACE(c.threshold);
        TearDown();
        SetUp();
        m_Manager->SetBounceThreshold(c.threshold);
        PhysicMaterial& bouncy = MakeMaterial(0.6f, 1.0f);
        const float height = BounceHeight(0.1f, &bouncy, &bouncy);
        if (c.bounces)
            EXPECT_NEAR(height, 0.1f, 0.03f);
        else
            EXPECT_LT(height, 0.01f);
    }
}

TEST_F(MaterialTest, AChangedMaterialReachesTheCollidersThatUseIt)
{
    PhysicMaterial& material = MakeMaterial(0.6f, 0.0f);
    material.SetBounciness(1.0f);
    material.SetBounceCombine(MaterialCombine::Maximum);
    EXPECT_NEAR(BounceHeight(2.0f, &material), 2.0f, 0.1f);

    // A collider whose material is gone takes the default one.
    TearDown();
    SetUp();
    PhysicMaterial& gone = MakeMaterial(0.6f, 1.0f, MaterialCombine::Maximum);
    BoxCollider& floor = MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    floor.SetMaterial(PPtr<PhysicMaterial>(&gone));
    const int index = floor.GetMaterialIndex();
    EXPECT_NE(index, PhysicsManager::kDefaultMaterialIndex);
    DestroyObjectImmediate(&gone);
    EXPECT_FLOAT_EQ(m_Manager->GetKitMaterial(index).restitution, 0.0f);
}

TEST_F(MaterialTest, AColliderWhoseMaterialIsDestroyedKeepsTheDefaultWhenAnotherIsMade)
{
    PhysicMaterial& gone = MakeMaterial(0.6f, 0.0f);
    BoxCollider& floor = MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    floor.SetMaterial(PPtr<PhysicMaterial>(&gone));
    DestroyObjectImmediate(&gone);
    // Made after it and used elsewhere, with other friction and a bounce that wins over the default's.
    PhysicMaterial& next = MakeMaterial(0.1f, 1.0f, MaterialCombine::Maximum);
    Use(MakeBox("Wall", {20.0f, 0.0f, 0.0f}, Vector3f::kOne), &next);

    const KitMaterial& floorMaterial = m_Manager->GetKitMaterial(floor.GetMaterialIndex());
    EXPECT_FLOAT_EQ(floorMaterial.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(floorMaterial.staticFriction, 0.6f);
    EXPECT_FLOAT_EQ(floorMaterial.restitution, 0.0f);
    // A box of the default material, dropped from 2, stays down.
    Rigidbody& box = MakeBody("Box", {0.0f, 2.5f, 0.0f});
    box.SetConstraints(kFreezeRotation);
    bool landed = false;
    float highest = 0.0f;
    for (int step = 0; step < 100; ++step)
    {
        Steps(1);
        landed = landed || box.GetVelocity().y >= 0.0f;
        if (landed)
            highest = std::max(highest, PositionOf(box).y - 0.5f);
    }
    EXPECT_LT(highest, 0.01f);
}

TEST_F(MaterialTest, SkinWidthIsHowDeepARestingBoxSinks)
{
    for (const float depth : {0.01f, 0.1f})
    {
        SCOPED_TRACE(depth);
        TearDown();
        SetUp();
        m_Manager->SetMinPenetrationForPenalty(depth);
        MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        Rigidbody& box = MakeBody("Box", {0.0f, 0.5f, 0.0f});
        Steps(100);
        EXPECT_NEAR(PositionOf(box).y, 0.5f - depth, 0.01f);
    }
}

TEST_F(MaterialTest, ABodyKeepsTheSolverIterationsOfTheSettingsItWasMadeWith)
{
    struct Case
    {
        int stored;
        int read;
    };
    for (const Case& c : {Case{1, 1}, Case{30, 30}, Case{0, 1}, Case{500, 100}})
    {
        SCOPED_TRACE(c.stored);
        ReadSolverIterations(c.stored);
        Rigidbody& body = MakeBody("Body", {0.0f, 5.0f, 0.0f});
        EXPECT_EQ(body.GetSolverIterationCount(), c.read);
        DestroyObjectImmediate(body.GetGameObject());
    }

    // Settings read later leave it as it was.
    ReadSolverIterations(2);
    Rigidbody& first = MakeBody("First", {0.0f, 5.0f, 0.0f});
    ReadSolverIterations(40);
    Rigidbody& second = MakeBody("Second", {5.0f, 5.0f, 0.0f});
    EXPECT_EQ(first.GetSolverIterationCount(), 2);
    EXPECT_EQ(second.GetSolverIterationCount(), 40);
}

TEST_F(MaterialTest, AStackSettlesFurtherWithMoreSolverIterations)
{
    // Each step the solver passes over the contacts of a stack as many times as it is told: with few passes the
    // weight of the boxes above is not carried down, and the stack sinks into itself and the floor.
    const auto sag = [this](int iterations) {
        TearDown();
        SetUp();
        ReadSolverIterations(iterations);
        MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        constexpr int kHeight = 6;
        std::vector<Rigidbody*> stack;
        for (int level = 0; level < kHeight; ++level)
        {
            stack.push_back(&MakeBody("Box", {0.0f, 0.5f + static_cast<float>(level), 0.0f}));
            stack.back()->SetConstraints(kFreezeRotation);
        }
        Steps(50);
        return static_cast<float>(kHeight) - 0.5f - PositionOf(*stack.back()).y;
    };
    // Six, the count after a reset, leaves it a tenth of a box down.
    EXPECT_GT(sag(1), 1.0f);
    EXPECT_LT(sag(30), 0.08f);
}

TEST_F(MaterialTest, TheLevelLoaderRebuildsAnEmptyWorldAndMaterialsStillApply)
{
    PhysicMaterial& bouncy = MakeMaterial(0.6f, 1.0f, MaterialCombine::Maximum);
    BoxCollider& floor = MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    const btDiscreteDynamicsWorld* world = m_Manager->GetKitWorld();
    // Something is still in the world: it stays as it is.
    m_Manager->FrameHook23();
    EXPECT_EQ(m_Manager->GetKitWorld(), world);

    DestroyObjectImmediate(floor.GetGameObject());
    m_Manager->SetGravity({0.0f, -5.0f, 0.0f});
    m_Manager->FrameHook23();
    EXPECT_NE(m_Manager->GetKitWorld(), world);

    // The new world has the settings' gravity, and the material its bounce.
    MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody& box = MakeBody("Box", {0.0f, 2.5f, 0.0f});
    box.SetConstraints(kFreezeRotation);
    Use(box, &bouncy);
    Steps(10);
    EXPECT_NEAR(box.GetVelocity().y, -5.0f * 0.2f, 1e-4f);
    float highest = 0.0f;
    bool landed = false;
    for (int step = 0; step < 100; ++step)
    {
        Steps(1);
        landed = landed || box.GetVelocity().y >= 0.0f;
        if (landed)
            highest = std::max(highest, PositionOf(box).y - 0.5f);
    }
    EXPECT_NEAR(highest, 2.0f, 0.1f);
}

TEST(MaterialCombineTest, TheHigherRankedModeOfTheTwoSurfacesDecides)
{
    struct Case
    {
        MaterialCombine a;
        MaterialCombine b;
        float expected;
    };
    // Values 0.4 and 0.8.
    for (const Case& c : {Case{MaterialCombine::Average, MaterialCombine::Average, 0.6f},
                          Case{MaterialCombine::Average, MaterialCombine::Minimum, 0.4f},
                          Case{MaterialCombine::Multiply, MaterialCombine::Minimum, 0.32f},
                          Case{MaterialCombine::Multiply, MaterialCombine::Maximum, 0.8f},
                          Case{MaterialCombine::Maximum, MaterialCombine::Average, 0.8f}})
    {
        EXPECT_FLOAT_EQ(CombineMaterialValue(0.4f, c.a, 0.8f, c.b), c.expected);
        EXPECT_FLOAT_EQ(CombineMaterialValue(0.8f, c.b, 0.4f, c.a), c.expected);
    }
}
} // namespace
