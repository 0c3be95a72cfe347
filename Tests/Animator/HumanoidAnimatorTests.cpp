// A skinned humanoid played by an Animator, drawn on Mesa: a walking muscle clip that moves it by root motion, a
// component that asks for hand and foot goals and a look-at in "OnAnimatorIK" and takes the motion itself in
// "OnAnimatorMove", and a strip of its poses to look at.
#include "Animation/AnimationClasses.h"
#include "Animation/AnimationClip.h"
#include "Animation/Animator/Animator.h"
#include "Animation/Animator/AnimatorAssets.h"
#include "Animation/Animator/AnimatorRegistry.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanMath.h"
#include "Core/Threads/JobScheduler.h"
#include "Objects/ClassID.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Physics/AnimatorMove.h"
#include "Scripting/ScriptingClasses.h"

#include "Tests/Graphics/Renderers/RendererDrawTest.h"
#include "Tests/Support/HumanoidBody.h"

#include <cmath>

using namespace strovan;

namespace
{
// Asks its Animator for goals when told to do IK, and counts the messages; takes the root motion itself when asked to.
class IKRequester final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(IKRequester, Component, ClassID{214}, false)

public:
    explicit IKRequester(MemoryLabel label) : Super(label) {}

    // The game object's message bits of "OnAnimatorMove" and "OnAnimatorIK".
    static constexpr std::uint32_t kAnimatorMoveBit = 0x40;
    static constexpr std::uint32_t kAnimatorIKBit = 0x80;
    std::uint32_t GetWantedMessageMask() const override { return kAnimatorMoveBit | kAnimatorIKBit; }

    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnAnimatorIK,
                                             [](Object& self, MessageID, const MessageArgument& argument) {
                                                 static_cast<IKRequester&>(self).OnAnimatorIK(argument.AsInt());
                                             });
        GetMessageHandler().RegisterReceiver(
            kClassID, Messages::kOnAnimatorMove,
            [](Object& self, MessageID, const MessageArgument&) { static_cast<IKRequester&>(self).OnAnimatorMove(); });
    }

    void OnAnimatorIK(int layer)
    {
        ++ikMessages;
        lastLayer = layer;
        Animator& animator = *GetGameObject()->QueryComponent<Animator>();
        HumanPose& pose = animator.GetAvatarOutput()->m_HumanPoseBase;
        if (handWeight > 0.0f)
        {
            pose.m_GoalArray[kRightHandGoal].m_X.t = handGoal;
            pose.m_GoalArray[kRightHandGoal].m_WeightT = handWeight;
        }
        if (footWeight > 0.0f)
        {
            pose.m_GoalArray[kLeftFootGoal].m_X.t = footGoal;
            pose.m_GoalArray[kLeftFootGoal].m_WeightT = footWeight;
        }
        if (lookWeight > 0.0f)
        {
            pose.m_LookAtPosition = lookTarget;
            pose.m_LookAtWeight = float4(0.5f, 0.0f, lookWeight, 0.0f);
        }
    }

    void OnAnimatorMove()
    {
        ++moveMessages;
        // Half of the motion, so the test can tell who moved the body.
        Animator& animator = *GetGameObject()->QueryComponent<Animator>();
        Transform& transform = *GetGameObject()->GetTransform();
        transform.SetPosition(transform.GetPosition() + animator.GetDeltaPosition() * 0.5f);
    }

    int ikMessages = 0;
    int moveMessages = 0;
    int lastLayer = -1;
    float handWeight = 0.0f;
    float footWeight = 0.0f;
    float lookWeight = 0.0f;
    float4 handGoal;
    float4 footGoal;
    float4 lookTarget;
};

// Takes the built-in root motion as a rigidbody would, by marking it handled, and moves the body by none of it.
class MotionTaker final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(MotionTaker, Component, ClassID{215}, false)

public:
    explicit MotionTaker(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnAnimatorMoveBuiltin,
                                             [](Object& self, MessageID, const MessageArgument& argument) {
                                                 if (auto* move = argument.AsRecord<AnimatorMove>())
                                                 {
                                                     move->handled = true;
                                                     ++static_cast<MotionTaker&>(self).taken;
                                                 }
                                             });
    }

    int taken = 0;
};

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kStride = 1.4f;

class HumanoidAnimator : public RendererDrawTest
{
protected:
    static constexpr int kStripWidth = 480;
    static constexpr int kStripHeight = 160;

    WindowSize GetWindowSize() const override { return {kStripWidth, kStripHeight}; }
    void RegisterTestClasses() override
    {
        RegisterScriptingClasses();
        RendererDrawTest::RegisterTestClasses();
        RegisterAnimationClasses();
        RegisterObjectClass<IKRequester>({.initialize = IKRequester::InitializeClass});
        RegisterObjectClass<MotionTaker>({.initialize = MotionTaker::InitializeClass});
    }
    void SetUp() override
    {
        RendererDrawTest::SetUp();
        GetRenderManager().SetWindowRect({0.0f, 0.0f, float(kStripWidth), float(kStripHeight)});
        humanoid = MakeHumanoid(allocator);
    }

    // A humanoid walking its clip, seen from the side, with an Animator ready to play.
    Animator& MakeWalker(bool ikPass, const build::LayerDesc* holdLayer = nullptr)
    {
        Material& material = MakeMaterial(MakeShader(kLitShader));
        body = MakeHumanoidBody(humanoid, "Walker", material.GetInstanceID());
        body.root->GetTransform()->SetRotation(Quaternionf(0, 0.70710678f, 0, 0.70710678f));

        Animator* animator = AddWalkAnimator(body, humanoid, ikPass, kStride, holdLayer);
        EXPECT_NE(animator, nullptr);
        EXPECT_TRUE(animator->IsReady());
        return *animator;
    }

    void Step(Animator& animator, int frames = 1)
    {
        Animator* list[] = {&animator};
        for (int frame = 0; frame < frames; ++frame)
            AnimatorPasses::UpdateAnimators(list, 1, kFrame, true, true);
    }

    Vector3f WorldOf(int bone) const { return body.transforms[HumanoidNodeOf(humanoid, bone)]->GetPosition(); }

    memory::ChainedAllocator allocator{1 << 18};
    Humanoid humanoid;
    HumanoidBody body;
};

float Distance(const Vector3f& a, const float4& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
} // namespace

TEST_F(HumanoidAnimator, AMuscleClipWalksTheBodyForwardByItsRootMotion)
{
    Animator& animator = MakeWalker(false);
    Step(animator);
    const Vector3f start = body.root->GetTransform()->GetPosition();
    const float hipsHeight = WorldOf(kHips).y;
    Step(animator, 30);
    // One second of a 1.4 per second walk, facing +x.
    const Vector3f moved = body.root->GetTransform()->GetPosition() - start;
    EXPECT_NEAR(moved.x, kStride, 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 0.02f);
    EXPECT_NEAR(moved.y, 0.0f, 0.02f);
    // The hips stay at the rest pose's height above the walker; the legs swing in turn.
    EXPECT_NEAR(WorldOf(kHips).y, hipsHeight, 0.03f);
    EXPECT_NEAR(hipsHeight, humanoid.avatar->m_DefaultPose->m_X[HumanoidNodeOf(humanoid, kHips)].t.y, 0.05f);
    // A quarter into the stride the left foot is ahead, three quarters in the right one.
    Step(animator, 7);
    EXPECT_GT(WorldOf(kLeftFoot).x - WorldOf(kRightFoot).x, 0.3f);
    Step(animator, 15);
    EXPECT_LT(WorldOf(kLeftFoot).x - WorldOf(kRightFoot).x, -0.3f);
}

// A second layer over the walk, holding the upper arms and moving nowhere: an override meets the walk's pose by its
// weight in the pose that poses the bones, and in the pose that places the body and its motion only when its mask has
// the root; an additive one adds what its clip moves from its first
// frame, and a held clip moves nothing.
TEST_F(HumanoidAnimator, ALayerOverTheWalkLaysItsPoseAndItsMotionByItsWeightAndMask)
{
    HumanPoseMask noRoot = HumanPoseMask::Full();
    noRoot.Clear(kMaskRoot);
    const struct
    {
        bool additive;
        float weight;
        HumanPoseMask mask;
        float arm;
        float placedArm;
        float stride;
        float bodyShare;
        float gravity;
    } cases[] = {
        {false, 0.5f, HumanPoseMask::Full(), 0.5f, 0.5f, 0.5f * kStride, 0.5f, 0.5f},
        {false, 1.0f, HumanPoseMask::Full(), kHeldArm, kHeldArm, 0.0f, 0.0f, 0.0f},
        {false, 0.5f, noRoot, 0.5f, 0.9f, kStride, 1.0f, 1.0f},
        {true, 1.0f, HumanPoseMask::Full(), 0.9f, 0.9f, kStride, 1.0f, 1.0f},
    };
    // The walk's height is loop blended, so it weighs gravity fully; the held clip's is not, so it weighs none.
    const auto heightBlendWalks = [] {
        std::vector<Object*> found;
        FindObjectsOfClass(ClassID::AnimationClip, &found);
        for (Object* object : found)
        {
            auto& clip = *static_cast<AnimationClip*>(object);
            if (clip.GetName() == std::string("Walk"))
                const_cast<ClipMuscleConstant&>(*clip.GetMuscleClip()).m_LoopBlendPositionY = true;
        }
    };
    // Where the walk alone puts the body after the same frames.
    Animator& walker = MakeWalker(false);
    heightBlendWalks();
    Step(walker, 31);
    const float4 walkBody = walker.GetAvatarOutput()->m_BodyX.t;
    ASSERT_GT(Length3(walkBody), 0.5f);
    DestroyObjectImmediate(body.root);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "additive " << c.additive << " weight " << c.weight << " root "
                                        << c.mask.Has(kMaskRoot));
        const build::LayerDesc hold{.additive = c.additive, .defaultWeight = c.weight, .humanMask = c.mask};
        Animator& animator = MakeWalker(false, &hold);
        heightBlendWalks();
        Step(animator);
        const Vector3f start = body.root->GetTransform()->GetPosition();
        Step(animator, 30);
        EXPECT_NEAR((body.root->GetTransform()->GetPosition() - start).x, c.stride, 0.05f);
        const AvatarOutput& output = *animator.GetAvatarOutput();
        EXPECT_FLOAT_EQ(output.m_GravityWeight, c.gravity);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(output.m_BodyX.t[axis], walkBody[axis] * c.bodyShare, 1e-3f) << axis;
        for (const int bone : {kLeftUpperArm, kRightUpperArm})
        {
            const int muscle = kBoneMuscleIndex[bone][2];
            EXPECT_NEAR(output.m_HumanPoseBase.m_DoFArray[muscle], c.arm, 1e-4f) << bone;
            EXPECT_NEAR(output.m_HumanPose.m_DoFArray[muscle], c.placedArm, 1e-4f) << bone;
        }
        DestroyObjectImmediate(body.root);
    }
}

// Without a gravity curve of its own, a human's clip weighs gravity fully only when its height is loop blended.
TEST_F(HumanoidAnimator, TheWalksGravityWeightFollowsItsHeightLoopBlending)
{
    Animator& animator = MakeWalker(false);
    std::vector<Object*> found;
    ASSERT_EQ(FindObjectsOfClass(ClassID::AnimationClip, &found), 1);
    auto& walk = const_cast<strovan::ClipMuscleConstant&>(*static_cast<AnimationClip*>(found[0])->GetMuscleClip());
    for (const bool heightBlended : {true, false})
    {
        walk.m_LoopBlendPositionY = heightBlended;
        Step(animator);
        EXPECT_EQ(animator.GetAvatarOutput()->m_GravityWeight, heightBlended ? 1.0f : 0.0f) << heightBlended;
    }
}

TEST_F(HumanoidAnimator, GoalsAskedForInTheIKMessageAreReachedAndTheHeadLooksAtTheTarget)
{
    Animator& animator = MakeWalker(true);
    auto& requester = *static_cast<IKRequester*>(AddComponent(*body.root, ClassID{214}));
    Step(animator, 10);
    EXPECT_EQ(requester.ikMessages, 10);
    EXPECT_EQ(requester.lastLayer, 0);
    EXPECT_EQ(requester.moveMessages, 10);

    const Vector3f root = body.root->GetTransform()->GetPosition();
    requester.handWeight = 1.0f;
    requester.handGoal = float4(root.x + 0.35f, 1.45f, root.z + 0.25f, 0);
    requester.footWeight = 1.0f;
    requester.footGoal = float4(root.x + 0.3f, 0.35f, root.z - 0.1f, 0);
    requester.lookWeight = 1.0f;
    requester.lookTarget = float4(root.x + 1.0f, 2.2f, root.z - 2.0f, 0);
    Step(animator);
    // The goals were set for the position the walker had when the message came; it has not moved since.
    EXPECT_LT(Distance(WorldOf(kRightHand), requester.handGoal), 0.01f);
    EXPECT_LT(Distance(WorldOf(kLeftFoot), requester.footGoal), 0.01f);
    const Transform& head = *body.transforms[HumanoidNodeOf(humanoid, kHead)];
    const Quaternionf q = head.GetRotation();
    const Axes* axes = GetNodeAxes(*humanoid.human->m_Skeleton, HumanoidNodeOf(humanoid, kHead));
    const float4 look = Rotate(QuatMul(float4(q.x, q.y, q.z, q.w), axes->m_PostQ), float4(0, 1, 0, 0));
    const Vector3f headPosition = head.GetPosition();
    const float4 toTarget =
        Normalize3(requester.lookTarget - float4(headPosition.x, headPosition.y, headPosition.z, 0));
    EXPECT_GT(Dot3(look, toTarget), 0.995f);

    // A request lasts one evaluation.
    requester.handWeight = requester.footWeight = requester.lookWeight = 0.0f;
    Step(animator);
    EXPECT_GT(Distance(WorldOf(kRightHand), requester.handGoal), 0.05f);
}

TEST_F(HumanoidAnimator, WithoutRootMotionOrWithItTakenByAnotherComponentTheBodyWalksOnTheSpot)
{
    for (const bool taken : {false, true})
    {
        Animator& animator = MakeWalker(false);
        MotionTaker* taker = nullptr;
        if (taken)
            taker = static_cast<MotionTaker*>(AddComponent(*body.root, MotionTaker::kClassID));
        else
            animator.SetApplyRootMotion(false);
        Step(animator);
        const Vector3f start = body.root->GetTransform()->GetPosition();
        const Vector3f foot = WorldOf(kLeftFoot);
        Step(animator, 15);
        EXPECT_EQ(body.root->GetTransform()->GetPosition(), start) << taken;
        EXPECT_GT(std::abs(WorldOf(kLeftFoot).x - foot.x), 0.03f) << "the legs still swing";
        if (taker != nullptr)
        {
            EXPECT_EQ(taker->taken, 16);
        }
        DestroyGameObjectHierarchy(*body.root);
    }
}

TEST_F(HumanoidAnimator, AReceiverOfTheMoveMessageMovesTheBodyItself)
{
    Animator& animator = MakeWalker(false);
    Step(animator);
    const Vector3f start = body.root->GetTransform()->GetPosition();
    auto& requester = *static_cast<IKRequester*>(AddComponent(*body.root, ClassID{214}));
    Step(animator, 30);
    EXPECT_EQ(requester.moveMessages, 30);
    EXPECT_EQ(requester.ikMessages, 0);
    EXPECT_NEAR(body.root->GetTransform()->GetPosition().x - start.x, 0.5f * kStride, 0.05f);
}

TEST_F(HumanoidAnimator, AStripOfTheWalkLooksLikeABody)
{
    Camera& camera = MakeCamera("Camera", {0.05f, 0.05f, 0.15f, 1}, {1.4f, 0.95f, -2.4f});
    MakeDirectionalLight({1, 1, 1, 1}, 1.0f);
    Animator& animator = MakeWalker(false);
    Step(animator);
    // Every twelfth frame drawn over the last: the body crosses the picture, one pose after another.
    for (int shot = 0; shot < 6; ++shot)
    {
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateVisible);
        RenderFrame();
        camera.SetClearFlags(kClearDepthOnly);
        Step(animator, 12);
    }
    SavePng("HumanoidAnimatorStrip");
    int lit = 0;
    for (int x = 0; x < kStripWidth; x += 2)
        for (int y = 0; y < kStripHeight; y += 2)
            lit += ReadPixel(x, y)[0] > 60 ? 1 : 0;
    EXPECT_GT(lit, 1000);
}

TEST_F(HumanoidAnimator, WalkersEvaluatedOnWorkersMatchOneEvaluatedAlone)
{
    Animator& alone = MakeWalker(true);
    const HumanoidBody aloneBody = body;
    std::vector<Animator*> crowd;
    std::vector<HumanoidBody> bodies;
    for (int index = 0; index < 4; ++index)
    {
        crowd.push_back(&MakeWalker(true));
        bodies.push_back(body);
    }
    Step(alone, 12);
    CreateJobScheduler();
    for (int frame = 0; frame < 12; ++frame)
        AnimatorPasses::UpdateAnimators(crowd.data(), crowd.size(), kFrame, true, true);
    DestroyJobScheduler();
    for (const HumanoidBody& walker : bodies)
    {
        for (const int bone : {kHips, kLeftFoot, kRightHand, kHead})
        {
            const Vector3f expected = aloneBody.transforms[HumanoidNodeOf(humanoid, bone)]->GetPosition();
            const Vector3f actual = walker.transforms[HumanoidNodeOf(humanoid, bone)]->GetPosition();
            EXPECT_NEAR(actual.x, expected.x, 1e-4f) << bone;
            EXPECT_NEAR(actual.y, expected.y, 1e-4f) << bone;
            EXPECT_NEAR(actual.z, expected.z, 1e-4f) << bone;
        }
    }
}
