// Animators on real game objects: a generic rig under a layered controller with conditions, a transition and a
// blend tree, posed frame by frame against poses worked out by hand; the memory blob moved under a running
// Animator; the recorder played back; the registry's lists; a humanoid's generic clips reported only for its human
// bones, and human avatars with indices outside their skeletons refused.
#include "Animation/AnimationClasses.h"
#include "Animation/AnimationClip.h"
#include "Animation/Animator/Animator.h"
#include "Animation/Animator/AnimatorAssets.h"
#include "Animation/Animator/AnimatorMemoryBlob.h"
#include "Animation/Animator/AnimatorRegistry.h"
#include "Animation/Animator/HumanoidMaker.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Memory/InPlaceAllocator.h"
#include "Animation/Strovan/Crc32.h"
#include "Animation/Strovan/HumanPoseOps.h"
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Threads/JobScheduler.h"
#include "Core/Threads/ProcessorCount.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Renderers/Renderer.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Objects/Transfer/TypeTree.h"
#include "Objects/Transform.h"
#include "Scripting/ScriptingClasses.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

using namespace strovan;
using namespace strovan::build;

namespace
{
AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    const float slope = (v1 - v0) / (t1 - t0);
    curve.AddKey({t0, v0, slope, slope});
    curve.AddKey({t1, v1, slope, slope});
    return curve;
}

// Where a stored clip's curve index table starts: its full count, 134, then a first slot of -1; 0 when not found.
std::size_t IndexTableAt(const dynamic_array<std::uint8_t>& bytes)
{
    for (std::size_t at = 0; at + 4 * (kClipIndexSlots + 1) <= bytes.size(); at += 4)
    {
        std::int32_t words[2];
        std::memcpy(words, bytes.data() + at, sizeof words);
        if (words[0] == kClipIndexSlots && words[1] == -1)
            return at;
    }
    return 0;
}

// Visits two memory graphs of one shape side by side, record by record, in the order a memory blob lays them out.
// Scrambling gives every plain field of the first graph bytes of its own; comparing expects the second graph to hold
// the same bytes and every one of its targets inside [begin, begin + size) at the alignment the blob gives it.
class GraphPair
{
public:
    enum class Mode
    {
        Scramble,
        Compare,
    };

    explicit GraphPair(Mode mode, const void* begin = nullptr, std::size_t size = 0)
        : m_Mode(mode), m_Begin(reinterpret_cast<std::uintptr_t>(begin)), m_Size(size)
    {
    }

    void Avatar(AvatarMemory& a, const AvatarMemory& b)
    {
        if (Target(a.m_ControllerMemory, b.m_ControllerMemory, 4, "ControllerMemory"))
            Controller(*a.m_ControllerMemory, *b.m_ControllerMemory);
        Field(a.m_AvatarX, b.m_AvatarX, "m_AvatarX");
        Field(a.m_LeftFootX, b.m_LeftFootX, "m_LeftFootX");
        Field(a.m_RightFootX, b.m_RightFootX, "m_RightFootX");
        Field(a.m_Pivot, b.m_Pivot, "m_Pivot");
        Field(a.m_PivotWeight, b.m_PivotWeight, "m_PivotWeight");
        Field(a.m_FirstEval, b.m_FirstEval, "m_FirstEval");
    }

private:
    void Controller(ControllerMemory& a, const ControllerMemory& b)
    {
        Count(a.m_StateMachineCount, b.m_StateMachineCount, "m_StateMachineCount");
        if (Target(a.m_StateMachineMemory, b.m_StateMachineMemory, 4, "m_StateMachineMemory", a.m_StateMachineCount))
        {
            for (std::uint32_t i = 0; i < a.m_StateMachineCount; ++i)
            {
                if (Target(a.m_StateMachineMemory[i], b.m_StateMachineMemory[i], 4, "StateMachineMemory"))
                    StateMachine(*a.m_StateMachineMemory[i], *b.m_StateMachineMemory[i]);
            }
        }
        Count(a.m_HumanLayerCount, b.m_HumanLayerCount, "m_HumanLayerCount");
        if (Target(a.m_InteruptedTransitionsBlendingStateArray, b.m_InteruptedTransitionsBlendingStateArray, 16,
                   "BlendingState array", a.m_HumanLayerCount))
        {
            for (std::uint32_t i = 0; i < a.m_HumanLayerCount; ++i)
                Blending(a.m_InteruptedTransitionsBlendingStateArray[i],
                         b.m_InteruptedTransitionsBlendingStateArray[i]);
        }
        Array(a.m_LayerWeights, b.m_LayerWeights, a.m_HumanLayerCount, 4, "m_LayerWeights");
        if (Target(a.m_LayerSkeletonMask, b.m_LayerSkeletonMask, 4, "m_LayerSkeletonMask", a.m_HumanLayerCount))
        {
            for (std::uint32_t i = 0; i < a.m_HumanLayerCount; ++i)
            {
                if (!Target(a.m_LayerSkeletonMask[i], b.m_LayerSkeletonMask[i], 4, "SkeletonMask"))
                    continue;
                SkeletonMask& mask = *a.m_LayerSkeletonMask[i];
                const SkeletonMask& other = *b.m_LayerSkeletonMask[i];
                Count(mask.m_Count, other.m_Count, "SkeletonMask m_Count");
                Array(mask.m_Data, other.m_Data, mask.m_Count, 4, "SkeletonMask m_Data");
            }
        }
        Count(a.m_AdditionalCount, b.m_AdditionalCount, "m_AdditionalCount");
        Array(a.m_IsAdditionalArray, b.m_IsAdditionalArray, a.m_AdditionalCount, 1, "m_IsAdditionalArray");
        Values(a.m_Values, b.m_Values, "m_Values");
    }

    void StateMachine(StateMachineMemory& a, const StateMachineMemory& b)
    {
        Count(a.m_MotionSetCount, b.m_MotionSetCount, "m_MotionSetCount");
        Array(a.m_MotionSetAutoWeightArray, b.m_MotionSetAutoWeightArray, a.m_MotionSetCount, 4, "auto weights");
        Count(a.m_StateMemoryCount, b.m_StateMemoryCount, "m_StateMemoryCount");
        if (Target(a.m_StateMemoryArray, b.m_StateMemoryArray, 4, "m_StateMemoryArray", a.m_StateMemoryCount))
        {
            for (std::uint32_t i = 0; i < a.m_StateMemoryCount; ++i)
            {
                if (!Target(a.m_StateMemoryArray[i], b.m_StateMemoryArray[i], 4, "StateMemory"))
                    continue;
                Field(a.m_StateMemoryArray[i]->m_PreviousTime, b.m_StateMemoryArray[i]->m_PreviousTime,
                      "m_PreviousTime");
                Field(a.m_StateMemoryArray[i]->m_Duration, b.m_StateMemoryArray[i]->m_Duration, "m_Duration");
            }
        }
        Field(a.m_CurrentStateIndex, b.m_CurrentStateIndex, "m_CurrentStateIndex");
        Field(a.m_NextStateIndex, b.m_NextStateIndex, "m_NextStateIndex");
        Field(a.m_TransitionId, b.m_TransitionId, "m_TransitionId");
        Field(a.m_TransitionTime, b.m_TransitionTime, "m_TransitionTime");
        Field(a.m_TransitionDuration, b.m_TransitionDuration, "m_TransitionDuration");
        Field(a.m_TransitionOffset, b.m_TransitionOffset, "m_TransitionOffset");
        Field(a.m_InInterruptedTransition, b.m_InInterruptedTransition, "m_InInterruptedTransition");
        Field(a.m_InTransition, b.m_InTransition, "m_InTransition");
    }

    void Blending(BlendingState& a, const BlendingState& b)
    {
        if (Target(a.m_Pose, b.m_Pose, 16, "HumanPose"))
            Field(*a.m_Pose, *b.m_Pose, "HumanPose");
        if (Target(a.m_SkeletonPose, b.m_SkeletonPose, 16, "SkeletonPose"))
        {
            Count(a.m_SkeletonPose->m_Count, b.m_SkeletonPose->m_Count, "SkeletonPose m_Count");
            Array(a.m_SkeletonPose->m_X, b.m_SkeletonPose->m_X, a.m_SkeletonPose->m_Count, 16, "SkeletonPose m_X");
        }
        Count(a.m_SkeletonPoseMaskCount, b.m_SkeletonPoseMaskCount, "m_SkeletonPoseMaskCount");
        Array(a.m_SkeletonPoseMask, b.m_SkeletonPoseMask, a.m_SkeletonPoseMaskCount, 4, "m_SkeletonPoseMask");
        Field(a.m_DX, b.m_DX, "m_DX");
        Field(a.m_TargetX, b.m_TargetX, "m_TargetX");
        Field(a.m_PrevLeftFootX, b.m_PrevLeftFootX, "m_PrevLeftFootX");
        Field(a.m_PrevRightFootX, b.m_PrevRightFootX, "m_PrevRightFootX");
        Field(a.m_GravityWeight, b.m_GravityWeight, "m_GravityWeight");
        Field(a.m_BlendFactor, b.m_BlendFactor, "m_BlendFactor");
        if (Target(a.m_AdditionalValueConstant, b.m_AdditionalValueConstant, 4, "m_AdditionalValueConstant"))
        {
            ValueArrayConstant& constant = *a.m_AdditionalValueConstant;
            Count(constant.m_Count, b.m_AdditionalValueConstant->m_Count, "constant m_Count");
            Array(constant.m_ValueArray, b.m_AdditionalValueConstant->m_ValueArray, constant.m_Count, 4, "constants");
        }
        Values(a.m_AdditionalValue, b.m_AdditionalValue, "m_AdditionalValue");
        // Fewer entries in use than the index array holds: the blob still takes all of them.
        const std::uint32_t capacity = AdditionalIndexCapacity(a);
        if (m_Mode == Mode::Scramble && capacity != 0)
            a.m_AdditionalValueCount = capacity - 1;
        Count(a.m_AdditionalValueCount, b.m_AdditionalValueCount, "m_AdditionalValueCount");
        Array(a.m_AdditionalValueIndexArray, b.m_AdditionalValueIndexArray, capacity, 4, "index array");
    }

    void Values(OffsetPtr<ValueArray>& a, const OffsetPtr<ValueArray>& b, const char* name)
    {
        if (!Target(a, b, 4, name))
            return;
        ValueArray& values = *a;
        const ValueArray& other = *b;
        Count(values.m_BoolCount, other.m_BoolCount, "m_BoolCount");
        Array(values.m_BoolValues, other.m_BoolValues, values.m_BoolCount, 1, "m_BoolValues");
        Count(values.m_IntCount, other.m_IntCount, "m_IntCount");
        Array(values.m_IntValues, other.m_IntValues, values.m_IntCount, 4, "m_IntValues");
        Count(values.m_FloatCount, other.m_FloatCount, "m_FloatCount");
        Array(values.m_FloatValues, other.m_FloatValues, values.m_FloatCount, 4, "m_FloatValues");
        Count(values.m_VectorCount, other.m_VectorCount, "m_VectorCount");
        Array(values.m_VectorValues, other.m_VectorValues, values.m_VectorCount, 16, "m_VectorValues");
    }

    template <class T>
    void Field(T& a, const T& b, const char* name)
    {
        if (m_Mode == Mode::Compare)
        {
            EXPECT_EQ(std::memcmp(&a, &b, sizeof(T)), 0) << name;
            return;
        }
        if constexpr (std::is_same_v<T, bool>)
        {
            a = (++m_Next & 1) != 0;
        }
        else
        {
            auto* bytes = reinterpret_cast<std::uint8_t*>(&a);
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bytes[i] = static_cast<std::uint8_t>((++m_Next * 2654435761u) >> 24);
        }
    }

    void Count(std::uint32_t a, std::uint32_t b, const char* name)
    {
        if (m_Mode == Mode::Compare)
        {
            EXPECT_EQ(a, b) << name;
        }
    }

    // Each target lies inside the blob at its alignment, and no two targets share bytes.
    template <class T>
    bool Target(OffsetPtr<T>& a, const OffsetPtr<T>& b, std::size_t align, const char* name, std::uint32_t count = 1)
    {
        if (m_Mode == Mode::Compare)
        {
            EXPECT_EQ(a.IsNull(), b.IsNull()) << name;
            if (!b.IsNull())
            {
                const auto at = reinterpret_cast<std::uintptr_t>(b.Get());
                const std::uintptr_t end = at + count * sizeof(T);
                EXPECT_TRUE(at >= m_Begin && end <= m_Begin + m_Size) << name << " lies outside the blob";
                EXPECT_EQ(at % align, 0u) << name;
                for (const auto& [first, last] : m_Targets)
                    EXPECT_TRUE(end <= first || last <= at) << name << " shares bytes with another target";
                m_Targets.emplace_back(at, end);
            }
        }
        return !a.IsNull() && !b.IsNull();
    }

    template <class T>
    void Array(OffsetPtr<T>& a, const OffsetPtr<T>& b, std::uint32_t count, std::size_t align, const char* name)
    {
        if (count == 0 || !Target(a, b, align, name, count))
            return;
        for (std::uint32_t i = 0; i < count; ++i)
            Field(a[i], b[i], name);
    }

    Mode m_Mode;
    std::uintptr_t m_Begin;
    std::size_t m_Size;
    std::uint32_t m_Next = 0;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> m_Targets;
};

class AnimatorTest : public GameManagersTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterAnimationClasses();
    }

    // A root with children A and B below it.
    GameObject& MakeRig(const char* name)
    {
        GameObject& root = CreateGameObjectWithTransform(name);
        for (const char* child : {"A", "B"})
        {
            GameObject& node = CreateGameObjectWithTransform(child);
            node.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>());
        }
        return root;
    }

    Transform& Child(GameObject& root, int index) { return *root.QueryComponent<Transform>()->GetChild(index); }

    // A clip that moves `path`'s `axis` position from `from` to `to` over one second.
    AnimationClip& MakeClip(const char* path, const char* attribute, float from, float to, bool dense = false)
    {
        auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        const AnimationCurve curve = Line(0.0f, from, 1.0f, to);
        clip->SetCurve(path, static_cast<int>(ClassID::Transform), {}, attribute, &curve);
        EXPECT_TRUE(clip->BuildMuscleClip(dense));
        return *clip;
    }

    Avatar& MakeAvatar(std::int32_t rootMotionNode = -1)
    {
        auto* avatar = static_cast<Avatar*>(CreateObjectFromClassID(ClassID::Avatar));
        AvatarDesc desc{.rootMotionNode = rootMotionNode};
        desc.nodes = {{.path = "", .parent = -1}, {.path = "A", .parent = 0}, {.path = "B", .parent = 0}};
        EXPECT_TRUE(avatar->Build(desc));
        return *avatar;
    }

    // Layer 0: Idle (clip Hold: B.y at 2) goes to Move when Go is set; Move blends Walk (A.x 0 to 1) and Run (A.x 0
    // to 3) by Speed at thresholds 0 and 1, and returns to Idle when Speed falls below 0.1. Layer 1 overrides at
    // half weight with Lift (B.y at 4), under the body mask given for it.
    AnimatorController& MakeController(std::vector<std::pair<std::string, float>> upperMask = {},
                                       const std::vector<ParameterDesc>& moreParameters = {})
    {
        clips = {&MakeClip("B", "m_LocalPosition.y", 2, 2), &MakeClip("A", "m_LocalPosition.x", 0, 1),
                 &MakeClip("A", "m_LocalPosition.x", 0, 3, true), &MakeClip("B", "m_LocalPosition.y", 4, 4)};
        ControllerDesc desc;
        desc.parameters = {{.name = "Speed", .type = kFloatType}, {.name = "Go", .type = kBoolType}};
        desc.parameters.insert(desc.parameters.end(), moreParameters.begin(), moreParameters.end());
        StateDesc idle;
        idle.motions = {{BlendNodeDesc{.clip = 0}}};
        idle.transitions = {{.destination = 1, .conditions = {{.mode = kConditionIf, .parameter = "Go"}}}};
        StateDesc move;
        BlendNodeDesc blend{.parameterX = "Speed", .children = {1, 2}, .thresholds = {0.0f, 1.0f}};
        move.motions = {{blend, BlendNodeDesc{.clip = 1}, BlendNodeDesc{.clip = 2}}};
        move.transitions = {{.destination = 0,
                             .duration = 0.5f,
                             .conditions = {{.mode = kConditionLess, .parameter = "Speed", .threshold = 0.1f}}}};
        StateDesc lift;
        lift.motions = {{BlendNodeDesc{.clip = 3}}};
        desc.stateMachines = {{.states = {idle, move}}, {.states = {lift}}};
        desc.layers = {LayerDesc{},
                       LayerDesc{.stateMachine = 1, .defaultWeight = 0.5f, .bodyMask = std::move(upperMask)}};
        auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
        std::vector<PPtr<AnimationClip>> references;
        for (AnimationClip* clip : clips)
            references.emplace_back(clip);
        EXPECT_TRUE(controller->Build(desc, references));
        return *controller;
    }

    Animator& MakeAnimator(GameObject& rig, Avatar& avatar, AnimatorController& controller)
    {
        auto& animator = *static_cast<Animator*>(AddComponent(rig, ClassID::Animator));
        animator.SetCullingMode(0);
        animator.SetAvatar(&avatar);
        animator.SetController(&controller);
        animator.AddToManager();
        EXPECT_TRUE(animator.IsReady());
        return animator;
    }

    // The humanoid of the maker with one avatar node more than its human skeleton: a prop in the right hand.
    Avatar& MakeHumanoidWithProp(std::string& propPath, std::string& hipsPath)
    {
        std::map<std::uint32_t, std::string> names;
        ConstantBlob blob = ConstantBlob::Make<AvatarConstant>([&](memory::Allocator& allocator) -> AvatarConstant* {
            const Humanoid humanoid = MakeHumanoid(allocator);
            if (humanoid.avatar == nullptr)
                return nullptr;
            const Skeleton& bones = *humanoid.avatar->m_AvatarSkeleton;
            const std::uint32_t n = bones.m_Count;
            auto* skeleton = memory::Construct<Skeleton>(allocator);
            auto* nodes = memory::ConstructArray<SkeletonNode>(allocator, n + 1);
            auto* ids = memory::ConstructArray<std::uint32_t>(allocator, n + 1);
            auto* pose = memory::Construct<SkeletonPose>(allocator);
            auto* transforms = memory::ConstructArray<xform>(allocator, n + 1, 16);
            auto* avatar = memory::Construct<AvatarConstant>(allocator);
            if (!skeleton || !nodes || !ids || !pose || !transforms || !avatar)
                return nullptr;
            for (std::uint32_t i = 0; i < n; ++i)
            {
                nodes[i] = bones.m_Node[i];
                ids[i] = bones.m_ID[i];
                transforms[i] = humanoid.avatar->m_DefaultPose->m_X[i];
                names[ids[i]] = humanoid.nodes[i].name;
            }
            const std::int32_t hand = HumanoidNodeOf(humanoid, kRightHand);
            propPath = humanoid.nodes[static_cast<std::size_t>(hand)].path + "/Prop";
            hipsPath = humanoid.nodes[static_cast<std::size_t>(HumanoidNodeOf(humanoid, kHips))].path;
            nodes[n] = {hand, -1};
            ids[n] = PathId(propPath);
            names[ids[n]] = "Prop";
            skeleton->m_Count = n + 1;
            skeleton->m_Node.Set(nodes);
            skeleton->m_ID.Set(ids);
            skeleton->m_AxesCount = bones.m_AxesCount;
            skeleton->m_AxesArray.Set(bones.m_AxesArray.Get());
            pose->m_Count = n + 1;
            pose->m_X.Set(transforms);
            avatar->m_AvatarSkeleton.Set(skeleton);
            avatar->m_DefaultPose.Set(pose);
            avatar->m_Human.Set(humanoid.human);
            avatar->m_HumanSkeletonIndexCount = humanoid.avatar->m_HumanSkeletonIndexCount;
            avatar->m_HumanSkeletonIndexArray.Set(humanoid.avatar->m_HumanSkeletonIndexArray.Get());
            return avatar;
        });
        auto* avatar = static_cast<Avatar*>(CreateObjectFromClassID(ClassID::Avatar));
        EXPECT_TRUE(avatar->SetConstant(std::move(blob), names));
        return *avatar;
    }

    static void Step(Animator& animator, float deltaTime)
    {
        Animator* list[] = {&animator};
        AnimatorPasses::UpdateAnimators(list, 1, deltaTime, true, true);
    }

    std::vector<AnimationClip*> clips;
};
} // namespace

TEST_F(AnimatorTest, ALayeredControllerWithATransitionAndABlendTreeGivesHandWorkedPoses)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    Transform& a = Child(rig, 0);
    Transform& b = Child(rig, 1);

    // Idle: B held at 2, half overridden by the upper layer's 4; A is not animated.
    Step(animator, 0.25f);
    EXPECT_EQ(animator.GetCurrentStateIndex(0), 0);
    EXPECT_NEAR(b.GetLocalPosition().y, 3.0f, 1e-4f);
    EXPECT_EQ(a.GetLocalPosition().x, 0.0f);

    // Go starts the instant transition: its first frame still shows Idle, the next one ends it.
    ASSERT_TRUE(animator.SetBool(Crc32("Go"), true));
    ASSERT_TRUE(animator.SetFloat(Crc32("Speed"), 0.5f));
    Step(animator, 0.25f);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_NEAR(b.GetLocalPosition().y, 3.0f, 1e-4f);
    Step(animator, 0.25f);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(animator.GetCurrentStateIndex(0), 1);
    // Move at normalised time 0.5, half Walk (0.5) and half Run (1.5); B falls back to its default 0 under 4.
    EXPECT_NEAR(a.GetLocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.GetLocalPosition().y, 2.0f, 1e-4f);
    Step(animator, 0.25f);
    EXPECT_NEAR(a.GetLocalPosition().x, 0.5f * 0.75f + 0.5f * 2.25f, 1e-4f);
    ASSERT_TRUE(animator.SetFloat(Crc32("Speed"), 1.0f));
    Step(animator, 0.125f);
    EXPECT_NEAR(a.GetLocalPosition().x, 3.0f * 0.875f, 1e-4f);

    // Speed below 0.1 starts a transition of half Move's duration back to Idle: a quarter of it per 0.125 s.
    ASSERT_TRUE(animator.SetFloat(Crc32("Speed"), 0.0f));
    Step(animator, 0.125f);
    EXPECT_TRUE(animator.IsInTransition(0));
    Step(animator, 0.125f);
    // Move has reached its end (Walk at 1) and weighs 0.75 against Idle, which leaves A at its default.
    EXPECT_NEAR(a.GetLocalPosition().x, 0.75f * 1.0f, 1e-4f);
    EXPECT_NEAR(b.GetLocalPosition().y, 0.5f * (0.25f * 2.0f) + 0.5f * 4.0f, 1e-4f);
}

// An additive layer adds by its weight what its clip has moved since its first frame, so a clip that starts away from
// the rest pose adds nothing at its start.
TEST_F(AnimatorTest, AnAdditiveLayerAddsWhatItsClipMovesFromItsFirstFrame)
{
    GameObject& rig = MakeRig("Rig");
    clips = {&MakeClip("B", "m_LocalPosition.y", 2, 2), &MakeClip("B", "m_LocalPosition.y", 4, 6)};
    ControllerDesc desc;
    StateDesc hold;
    hold.motions = {{BlendNodeDesc{.clip = 0}}};
    StateDesc rise;
    rise.motions = {{BlendNodeDesc{.clip = 1}}};
    desc.stateMachines = {{.states = {hold}}, {.states = {rise}}};
    desc.layers = {LayerDesc{}, LayerDesc{.stateMachine = 1, .additive = true, .defaultWeight = 0.5f}};
    auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    ASSERT_TRUE(controller->Build(desc, {PPtr<AnimationClip>(clips[0]), PPtr<AnimationClip>(clips[1])}));
    Animator& animator = MakeAnimator(rig, MakeAvatar(), *controller);
    Transform& b = Child(rig, 1);
    for (const float time : {0.25f, 0.5f})
    {
        Step(animator, 0.25f);
        EXPECT_NEAR(b.GetLocalPosition().y, 2.0f + 0.5f * (2.0f * time), 1e-4f) << time;
    }
}

// A controller value that a clip's curve drives starts each frame from its default, so an upper layer at half weight
// adds half the curve to the default every frame rather than to what the frame before left.
TEST_F(AnimatorTest, AClipDrivenValueStartsEachFrameFromItsDefault)
{
    GameObject& rig = MakeRig("Rig");
    AnimationClip& paced = MakeClip("A", "m_LocalPosition.x", 0, 1);
    const AnimationCurve pace = Line(0.0f, 1.0f, 1.0f, 3.0f);
    paced.SetCurve("", static_cast<int>(ClassID::Animator), {}, "Pace", &pace);
    ASSERT_TRUE(paced.BuildMuscleClip(false));
    clips = {&MakeClip("B", "m_LocalPosition.y", 2, 2), &paced};
    ControllerDesc desc;
    desc.parameters = {{.name = "Pace", .type = kFloatType, .defaultFloat = 0.5f}};
    StateDesc hold;
    hold.motions = {{BlendNodeDesc{.clip = 0}}};
    StateDesc walk;
    walk.motions = {{BlendNodeDesc{.clip = 1}}};
    desc.stateMachines = {{.states = {hold}}, {.states = {walk}}};
    desc.layers = {LayerDesc{}, LayerDesc{.stateMachine = 1, .defaultWeight = 0.5f}};
    auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    ASSERT_TRUE(controller->Build(desc, {PPtr<AnimationClip>(clips[0]), PPtr<AnimationClip>(clips[1])}));
    Animator& animator = MakeAnimator(rig, MakeAvatar(), *controller);
    for (const float time : {0.25f, 0.5f, 0.75f})
    {
        Step(animator, 0.25f);
        float value = 0.0f;
        ASSERT_TRUE(animator.GetFloat(Crc32("Pace"), value));
        EXPECT_NEAR(value, 0.5f + 0.5f * (1.0f + 2.0f * time), 1e-4f) << time;
    }
}

// A node that the upper layer's body mask lists with weight 0 keeps the lower layer's pose; one listed above 0 takes
// the upper layer as without a mask.
TEST_F(AnimatorTest, AnUpperLayersBodyMaskKeepsItOffTheNodesItWeighsZero)
{
    const std::pair<float, float> cases[] = {{0.0f, 2.0f}, {0.5f, 3.0f}};
    for (const auto& [weight, expected] : cases)
    {
        GameObject& rig = MakeRig("Rig");
        Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController({{"", 1.0f}, {"A", 1.0f}, {"B", weight}}));
        Step(animator, 0.25f);
        EXPECT_NEAR(Child(rig, 1).GetLocalPosition().y, expected, 1e-4f) << weight;
        DestroyObjectImmediate(&rig);
    }
}

// A body mask becomes the layer's skeleton mask: the root only as the first entry, the other nodes by their ids; one
// that reaches every node in full is no mask at all.
TEST_F(AnimatorTest, ABodyMaskKeepsTheNodesItNamesAndNoMaskWhenItTakesTheWholeSkeleton)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, float>> mask;
        std::uint32_t kept; // 0: no mask
    };
    const Case cases[] = {
        {"every node in full", {{"", 1.0f}, {"A", 1.0f}, {"B", 1.0f}}, 0u},
        {"two nodes in full", {{"", 1.0f}, {"A", 1.0f}}, 2u},
        {"the root after another node", {{"A", 0.5f}, {"", 0.5f}}, 1u},
        {"every node, one in part", {{"", 1.0f}, {"A", 1.0f}, {"B", 0.5f}}, 3u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& rig = MakeRig("Rig");
        Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController(c.mask));
        const ControllerMemory* memory = animator.GetControllerMemory();
        ASSERT_NE(memory, nullptr);
        const auto& slot = memory->m_LayerSkeletonMask[1];
        EXPECT_EQ(slot.IsNull() ? 0u : slot->m_Count, c.kept);
        DestroyObjectImmediate(&rig);
    }
}

// Each transform curve drives its own channel of the node its path names.
TEST_F(AnimatorTest, EachTransformCurveDrivesItsOwnChannelOfItsNode)
{
    struct Case
    {
        const char* path;
        const char* attribute;
        int child;
        bool scale;
        int axis;
    };
    const Case cases[] = {
        {"B", "m_LocalPosition.x", 1, false, 0}, {"B", "m_LocalPosition.z", 1, false, 2},
        {"B", "m_LocalScale.x", 1, true, 0},     {"B", "m_LocalScale.y", 1, true, 1},
        {"B", "m_LocalScale.z", 1, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        SCOPED_TRACE(c.path);
        AnimationClip& clip = MakeClip(c.path, c.attribute, 3.0f, 3.0f);
        ControllerDesc desc;
        StateDesc only;
        only.motions = {{BlendNodeDesc{.clip = 0}}};
        desc.stateMachines = {{.states = {only}}};
        desc.layers = {LayerDesc{}};
        auto& controller = *static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
        ASSERT_TRUE(controller.Build(desc, {PPtr<AnimationClip>(&clip)}));
        GameObject& rig = MakeRig("Rig");
        Animator& animator = MakeAnimator(rig, MakeAvatar(), controller);
        Step(animator, 0.25f);
        Transform& node = Child(rig, c.child);
        const Vector3f value = c.scale ? node.GetLocalScale() : node.GetLocalPosition();
        for (int axis = 0; axis < 3; ++axis)
        {
            if (axis == c.axis)
                EXPECT_NEAR(value[axis], 3.0f, 1e-4f);
            else
                EXPECT_GT(std::fabs(value[axis] - 3.0f), 0.5f) << axis;
        }
        DestroyObjectImmediate(&rig);
    }
}

// A clip keeps its runtime record in one block of 4 KiB under the animation label while the record fits one, and a
// rebuild gives the block back before it takes the next.
TEST_F(AnimatorTest, AClipsRuntimeRecordTakesOneBlockOfFourKilobytes)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    const AnimationCurve curve = Line(0.0f, 1.0f, 1.0f, 2.0f);
    clip->SetCurve("A", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &curve);
    const BaseAllocator& heap = *MemoryManager::AllocatorForLabel(MemoryLabel::Animation);
    const std::size_t before = heap.GetAllocatedMemorySize();
    ASSERT_TRUE(clip->BuildMuscleClip(false));
    ASSERT_LT(clip->GetMuscleClipSize(), 4096u);
    const std::size_t block = heap.GetAllocatedMemorySize() - before;
    EXPECT_GE(block, 4096u);
    EXPECT_LT(block, 4096u + 64u);
    // More rebuilds than one block could hold records.
    for (std::uint32_t rebuild = 0; rebuild <= 4096u / clip->GetMuscleClipSize(); ++rebuild)
        ASSERT_TRUE(clip->BuildMuscleClip(false));
    EXPECT_EQ(heap.GetAllocatedMemorySize() - before, block);
}

// A rotation curve of four lanes turns its node to the curve's quaternion, each lane into its own component.
TEST_F(AnimatorTest, ARotationCurveTurnsItsNodeLaneByLane)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    // A turn of 0.6 about an axis with no two components alike.
    const float half = 0.3f;
    const float axis[3] = {0.48f, 0.6f, 0.64f};
    const float q[4] = {axis[0] * std::sin(half), axis[1] * std::sin(half), axis[2] * std::sin(half), std::cos(half)};
    const char* const lanes[4] = {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"};
    for (int lane = 0; lane < 4; ++lane)
    {
        const AnimationCurve curve = Line(0.0f, q[lane], 1.0f, q[lane]);
        clip->SetCurve("A", static_cast<int>(ClassID::Transform), {}, lanes[lane], &curve);
    }
    ASSERT_TRUE(clip->BuildMuscleClip(false));
    ControllerDesc desc;
    StateDesc only;
    only.motions = {{BlendNodeDesc{.clip = 0}}};
    desc.stateMachines = {{.states = {only}}};
    desc.layers = {LayerDesc{}};
    auto& controller = *static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    ASSERT_TRUE(controller.Build(desc, {PPtr<AnimationClip>(clip)}));
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), controller);
    Step(animator, 0.25f);
    const Quaternionf turned = Child(rig, 0).GetLocalRotation();
    const float got[4] = {turned.x, turned.y, turned.z, turned.w};
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(got[lane], q[lane], 1e-4f) << lane;
    EXPECT_EQ(Child(rig, 1).GetLocalRotation().w, 1.0f);
}

// A layer whose state plays nothing gives the avatar's default pose, frame after frame, and the upper layer lays its
// share over that.
TEST_F(AnimatorTest, AStateThatPlaysNothingHoldsTheDefaultPoseUnderTheLayerAbove)
{
    clips = {&MakeClip("B", "m_LocalPosition.y", 4, 4)};
    ControllerDesc desc;
    StateDesc lift;
    lift.motions = {{BlendNodeDesc{.clip = 0}}};
    desc.stateMachines = {{.states = {StateDesc{}}}, {.states = {lift}}};
    desc.layers = {LayerDesc{}, LayerDesc{.stateMachine = 1, .defaultWeight = 0.5f}};
    auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    ASSERT_TRUE(controller->Build(desc, {PPtr<AnimationClip>(clips[0])}));
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), *controller);
    for (int frame = 0; frame < 3; ++frame)
    {
        Step(animator, 0.25f);
        EXPECT_NEAR(Child(rig, 1).GetLocalPosition().y, 0.5f * 4.0f, 1e-4f) << frame;
    }
}

// A rig whose root motion comes from node A: A and the nodes beside it still take their clip's curves.
TEST_F(AnimatorTest, TheRootMotionNodeAndTheNodesBesideItFollowTheirCurves)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    const AnimationCurve ax = Line(0.0f, 0.0f, 1.0f, 1.0f);
    const AnimationCurve by = Line(0.0f, 0.0f, 1.0f, 4.0f);
    clip->SetCurve("A", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &ax);
    clip->SetCurve("B", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.y", &by);
    ASSERT_TRUE(clip->BuildMuscleClip(false));
    ControllerDesc desc;
    StateDesc walk;
    walk.motions = {{BlendNodeDesc{.clip = 0}}};
    desc.stateMachines = {{.states = {walk}}};
    desc.layers = {LayerDesc{}};
    auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    ASSERT_TRUE(controller->Build(desc, {PPtr<AnimationClip>(clip)}));
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(1), *controller);
    Step(animator, 0.25f);
    EXPECT_NEAR(Child(rig, 0).GetLocalPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(Child(rig, 1).GetLocalPosition().y, 1.0f, 1e-4f);
}

// An upper layer lays its root motion only where its body mask leaves it the root-motion node. The clips' motion
// comes from their stored runtime records, whose motion slot names their one curve.
TEST_F(AnimatorTest, AnUpperLayerMovesTheRootOnlyWhenItsMaskHoldsTheRootMotionNode)
{
    auto withMotion = [](AnimationClip& clip) {
        dynamic_array<std::uint8_t> bytes(MemoryLabel::DynamicArray);
        EXPECT_TRUE(WriteObjectToBuffer(clip, bytes, kNoTransferFlags));
        const std::size_t table = IndexTableAt(bytes);
        EXPECT_NE(table, 0u);
        const std::int32_t curve = 0;
        if (table != 0)
            std::memcpy(bytes.data() + table + 4 + 4 * kMotionSlot, &curve, sizeof curve);
        auto* read = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        EXPECT_TRUE(ReadObjectFromBuffer(*read, bytes, kNoTransferFlags));
        EXPECT_TRUE(read->GetMuscleClip() != nullptr && read->GetMuscleClip()->m_IndexArray[kMotionSlot] == 0);
        return read;
    };
    const std::pair<float, float> cases[] = {{0.0f, 0.25f}, {1.0f, 0.75f}};
    for (const auto& [weight, expected] : cases)
    {
        clips = {withMotion(MakeClip("A", "m_LocalPosition.x", 0, 1)),
                 withMotion(MakeClip("A", "m_LocalPosition.x", 0, 3))};
        ControllerDesc desc;
        StateDesc walk;
        walk.motions = {{BlendNodeDesc{.clip = 0}}};
        StateDesc run;
        run.motions = {{BlendNodeDesc{.clip = 1}}};
        desc.stateMachines = {{.states = {walk}}, {.states = {run}}};
        desc.layers = {
            LayerDesc{},
            LayerDesc{.stateMachine = 1, .defaultWeight = 1.0f, .bodyMask = {{"", 1.0f}, {"A", weight}, {"B", 1.0f}}}};
        auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
        ASSERT_TRUE(controller->Build(desc, {PPtr<AnimationClip>(clips[0]), PPtr<AnimationClip>(clips[1])}));
        GameObject& rig = MakeRig("Rig");
        Animator& animator = MakeAnimator(rig, MakeAvatar(1), *controller);
        Step(animator, 0.25f);
        EXPECT_NEAR(animator.GetDeltaPosition().x, expected, 1e-4f) << weight;
        DestroyObjectImmediate(&rig);
    }
}

// Loop blending ties a clip's last frame to its first: a move from 0 to 1 gives back the share of the change reached.
TEST_F(AnimatorTest, ALoopBlendedClipTakesBackTheShareOfItsChangeReached)
{
    for (const bool loopBlend : {false, true})
    {
        clips = {&MakeClip("A", "m_LocalPosition.x", 0, 1)};
        const_cast<ClipMuscleConstant&>(*clips[0]->GetMuscleClip()).m_LoopBlend = loopBlend;
        ControllerDesc desc;
        StateDesc move;
        move.motions = {{BlendNodeDesc{.clip = 0}}};
        desc.stateMachines = {{.states = {move}}};
        desc.layers = {LayerDesc{}};
        auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
        ASSERT_TRUE(controller->Build(desc, {PPtr<AnimationClip>(clips[0])}));
        GameObject& rig = MakeRig("Rig");
        Animator& animator = MakeAnimator(rig, MakeAvatar(), *controller);
        Step(animator, 0.25f);
        // Sampled at 0.25; loop blended, plus start minus stop (0 - 1) times the normalised time 0.25.
        EXPECT_NEAR(Child(rig, 0).GetLocalPosition().x, loopBlend ? 0.25f + (0.0f - 1.0f) * 0.25f : 0.25f, 1e-4f)
            << loopBlend;
        DestroyObjectImmediate(&rig);
    }
}

// P (A.x at 1) leaves for Q (3) on Back; Now, of a higher priority, takes over towards R (5): the pose that the
// first transition had reached is held and, on the frame of the take-over, weighs what R does not.
TEST_F(AnimatorTest, AnInterruptedTransitionFadesItsHeldPoseOutAsTheNewDestinationFadesIn)
{
    clips = {&MakeClip("A", "m_LocalPosition.x", 1, 1), &MakeClip("A", "m_LocalPosition.x", 3, 3),
             &MakeClip("A", "m_LocalPosition.x", 5, 5)};
    ControllerDesc desc;
    desc.parameters = {{.name = "Back", .type = kBoolType}, {.name = "Now", .type = kBoolType}};
    StateDesc p;
    p.motions = {{BlendNodeDesc{.clip = 0}}};
    p.transitions = {{.destination = 2, .duration = 1.0f, .conditions = {{.mode = kConditionIf, .parameter = "Now"}}},
                     {.destination = 1, .duration = 1.0f, .conditions = {{.mode = kConditionIf, .parameter = "Back"}}}};
    StateDesc q;
    q.motions = {{BlendNodeDesc{.clip = 1}}};
    StateDesc r;
    r.motions = {{BlendNodeDesc{.clip = 2}}};
    desc.stateMachines = {{.states = {p, q, r}}};
    desc.layers = {LayerDesc{}};
    auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    std::vector<PPtr<AnimationClip>> references(clips.begin(), clips.end());
    ASSERT_TRUE(controller->Build(desc, references));
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), *controller);
    Transform& a = Child(rig, 0);

    ASSERT_TRUE(animator.SetBool(Crc32("Back"), true));
    Step(animator, 0.25f);
    Step(animator, 0.25f);
    const float held = a.GetLocalPosition().x;
    EXPECT_NEAR(held, 1.0f * 0.75f + 3.0f * 0.25f, 1e-4f);
    ASSERT_TRUE(animator.SetBool(Crc32("Now"), true));
    Step(animator, 0.25f);
    EXPECT_NEAR(a.GetLocalPosition().x, held * 0.75f + 5.0f * 0.25f, 1e-4f);
    DestroyObjectImmediate(&rig);
}

// A synced layer plays motion set 1 of the base layer's states. When it affects timing, a state lasts the blend of its
// two motions' lengths by the layer's weight; otherwise the base motion alone sets the pace, whatever the weight.
TEST_F(AnimatorTest, ASyncedLayerStretchesTheSharedStateByItsWeightOnlyWhenItAffectsTiming)
{
    struct Case
    {
        bool affectsTiming;
        float weight, duration;
    };
    const Case cases[] = {{false, 0.5f, 1.0f}, {true, 0.5f, 0.5f * 1.0f + 0.5f * 3.0f}, {true, 1.0f, 3.0f}};
    for (const Case& c : cases)
    {
        clips = {&MakeClip("A", "m_LocalPosition.x", 0, 1), &MakeClip("B", "m_LocalPosition.y", 0, 3)};
        ControllerDesc desc;
        StateDesc shared;
        // The synced motion lasts three seconds.
        shared.motions = {{BlendNodeDesc{.clip = 0}}, {BlendNodeDesc{.clip = 1, .timeScale = 3.0f}}};
        // A second, silent state machine whose synced layer of the same motion set does not affect timing: it sets
        // only its own machine's timing weights.
        StateDesc silent;
        silent.motions = {{}, {}};
        desc.stateMachines = {{.states = {shared}, .motionSetCount = 2}, {.states = {silent}, .motionSetCount = 2}};
        desc.layers = {LayerDesc{},
                       LayerDesc{.motionSet = 1, .defaultWeight = c.weight, .syncedTiming = c.affectsTiming},
                       LayerDesc{.stateMachine = 1, .defaultWeight = 0.0f},
                       LayerDesc{.stateMachine = 1, .motionSet = 1, .defaultWeight = 0.0f}};
        auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
        std::vector<PPtr<AnimationClip>> references(clips.begin(), clips.end());
        ASSERT_TRUE(controller->Build(desc, references));
        GameObject& rig = MakeRig("Rig");
        Animator& animator = MakeAnimator(rig, MakeAvatar(), *controller);
        Step(animator, 0.5f);
        EXPECT_NEAR(Child(rig, 0).GetLocalPosition().x, 0.5f / c.duration, 1e-4f) << c.affectsTiming << " " << c.weight;
        DestroyObjectImmediate(&rig);
    }
}

TEST_F(AnimatorTest, AMissingParameterFailsItsConditionsAndZeroTimeKeepsPosesFinite)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    EXPECT_FALSE(animator.SetBool(Crc32("Jump"), true));
    EXPECT_FALSE(animator.SetFloat(Crc32("Go"), 1.0f));
    for (const float deltaTime : {0.0f, 0.0f, 0.5f, 0.0f})
        Step(animator, deltaTime);
    EXPECT_EQ(animator.GetCurrentStateIndex(0), 0);
    const SkeletonPose& pose = *animator.GetAvatarOutput()->m_SkeletonPose;
    for (std::uint32_t i = 0; i < pose.m_Count; ++i)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            EXPECT_TRUE(std::isfinite(pose.m_X[i].t[lane]));
            EXPECT_TRUE(std::isfinite(pose.m_X[i].q[lane]));
        }
    }
}

TEST_F(AnimatorTest, AMovedMemoryBlobGoesOnAsTheOriginalWould)
{
    AnimatorController& controller = MakeController();
    Avatar& avatar = MakeAvatar();
    GameObject& movedRig = MakeRig("Moved");
    GameObject& stillRig = MakeRig("Still");
    Animator& moved = MakeAnimator(movedRig, avatar, controller);
    Animator& still = MakeAnimator(stillRig, avatar, controller);
    for (Animator* animator : {&moved, &still})
    {
        animator->SetBool(Crc32("Go"), true);
        animator->SetFloat(Crc32("Speed"), 0.25f);
    }
    for (int frame = 0; frame < 8; ++frame)
    {
        // The old block is scrambled before it is given back, so a reference into it would show.
        moved.RelocateMemoryBlob();
        Step(moved, 0.1f);
        Step(still, 0.1f);
        EXPECT_EQ(moved.GetCurrentStateIndex(0), still.GetCurrentStateIndex(0)) << frame;
        EXPECT_FLOAT_EQ(Child(movedRig, 0).GetLocalPosition().x, Child(stillRig, 0).GetLocalPosition().x) << frame;
        EXPECT_FLOAT_EQ(Child(movedRig, 1).GetLocalPosition().y, Child(stillRig, 1).GetLocalPosition().y) << frame;
    }
    EXPECT_GT(Child(movedRig, 0).GetLocalPosition().x, 0.0f);
}

// A memory graph made for a controller with five values of all four kinds (so that a layer's index array ends off a
// 16-byte boundary), a mask on its upper layer and a value constant on its lower one, as it is and with every value
// given bytes of its own: its blob, copied to another place, holds every value, and each of its references lies
// inside the copy at the alignment of its record. The layer without a mask holds a zero entry.
TEST_F(AnimatorTest, AMemoryBlobHoldsEveryValueOfTheGraphAndRefersOnlyInsideItself)
{
    const std::vector<ParameterDesc> more = {
        {.name = "Steps", .type = kIntType}, {.name = "Aim", .type = kVectorType}, {.name = "Hop", .type = kBoolType}};
    const AnimatorController& controller = MakeController({{"", 1.0f}, {"B", 1.0f}}, more);
    const AvatarConstant& avatar = *MakeAvatar().GetConstant();
    for (const bool scrambled : {false, true})
    {
        SCOPED_TRACE(scrambled ? "scrambled" : "as made");
        memory::ChainedAllocator allocator(64 * 1024);
        AvatarMemory& source = *NewAvatarMemory(avatar, allocator);
        source.m_ControllerMemory.Set(NewControllerMemory(*controller.GetConstant(), avatar, allocator));
        ControllerMemory& layers = *source.m_ControllerMemory;
        ASSERT_EQ(layers.m_HumanLayerCount, 2u);
        const SkeletonMaskElement kept[] = {{0, 1.0f}, {2, 0.5f}};
        layers.m_LayerSkeletonMask[1].Set(NewSkeletonMask(2, kept, allocator));
        auto* constant = memory::Construct<ValueArrayConstant>(allocator);
        auto* constants = memory::ConstructArray<ValueConstant>(allocator, 2);
        constant->m_Count = 2;
        constant->m_ValueArray.Set(constants);
        layers.m_InteruptedTransitionsBlendingStateArray[0].m_AdditionalValueConstant.Set(constant);
        const ValueArray& values = *layers.m_Values;
        ASSERT_TRUE(values.m_BoolCount != 0 && values.m_IntCount != 0 && values.m_FloatCount != 0 &&
                    values.m_VectorCount != 0);
        if (scrambled)
            GraphPair(GraphPair::Mode::Scramble).Avatar(source, source);

        dynamic_array<std::uint8_t> bytes(MemoryLabel::DynamicArray);
        WriteMemoryBlob(source, bytes);
        auto* block = static_cast<std::uint8_t*>(allocator.Allocate(bytes.size() + 16, 16));
        std::memcpy(block + 16, bytes.data(), bytes.size());
        auto& copy = *reinterpret_cast<AvatarMemory*>(block + 16);
        GraphPair(GraphPair::Mode::Compare, &copy, bytes.size()).Avatar(source, copy);

        std::uint8_t noMask[sizeof(OffsetPtr<SkeletonMask>)];
        std::memcpy(noMask, &copy.m_ControllerMemory->m_LayerSkeletonMask[0], sizeof noMask);
        EXPECT_EQ(sizeof noMask, 8u);
        EXPECT_THAT(noMask, testing::Each(0)) << "the first layer has no mask";

        // A block too small for the blob is not written to.
        alignas(16) std::uint8_t small[64] = {};
        memory::InPlaceAllocator inPlace(small, sizeof small);
        std::uint32_t size = 7;
        EXPECT_EQ(CopyMemoryGraph(source, inPlace, size), nullptr);
        EXPECT_EQ(size, 7u);
        EXPECT_THAT(small, testing::Each(0));
    }

    // Without a controller the blob is the avatar's record alone.
    AvatarMemory alone;
    dynamic_array<std::uint8_t> single(MemoryLabel::DynamicArray);
    WriteMemoryBlob(alone, single);
    EXPECT_EQ(single.size(), sizeof(AvatarMemory));
}

TEST_F(AnimatorTest, TheRecorderPlaysBackWhatItRecordedWhenTimeRunsBackwards)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    animator.SetBool(Crc32("Go"), true);
    animator.SetFloat(Crc32("Speed"), 1.0f);
    {
        LogCapture log;
        animator.SetRecorderMode(Animator::kRecorderRecord);
        Step(animator, 0.125f);
        EXPECT_THAT(log.Warnings(),
                    testing::Contains(testing::HasSubstr("Could not record Animator. Frame allocation has failed.")));
    }
    animator.AllocateRecorderFrames(0);
    // The rig is carried along while it records; played back, it goes back where it was.
    Transform& root = *rig.QueryComponent<Transform>();
    std::vector<float> recorded;
    std::vector<Vector3f> carried;
    for (int frame = 0; frame < 6; ++frame)
    {
        // The last frames are recorded inside the transition back to Idle.
        if (frame == 3)
            animator.SetFloat(Crc32("Speed"), 0.0f);
        root.SetPosition({0.0f, 0.0f, static_cast<float>(frame + 1)});
        Step(animator, 0.125f);
        recorded.push_back(Child(rig, 0).GetLocalPosition().x);
        carried.push_back(root.GetPosition());
    }
    ASSERT_EQ(animator.GetRecorder().GetFrames().size(), 6u);
    EXPECT_EQ(animator.GetRecorder().GetFrames()[0].time, 0.0f);
    EXPECT_EQ(animator.GetRecorder().CurrentTime(), 0.625f);

    // Backwards at the recording's own pace lands on each recorded frame in turn.
    animator.SetSpeed(-1.0f);
    for (int frame = 4; frame >= 1; --frame)
    {
        Step(animator, 0.125f);
        EXPECT_NEAR(Child(rig, 0).GetLocalPosition().x, recorded[static_cast<std::size_t>(frame)], 1e-5f) << frame;
        EXPECT_NEAR(root.GetPosition().z, carried[static_cast<std::size_t>(frame)].z, 1e-5f) << frame;
    }
    // Between two frames the state of the earlier one is advanced by the rest of the time.
    animator.SetSpeed(-0.5f);
    Step(animator, 0.125f);
    EXPECT_NEAR(animator.GetRecorderPlayTime(), 0.0625f, 1e-6f);
    EXPECT_GT(Child(rig, 0).GetLocalPosition().x, recorded[0]);
    EXPECT_LT(Child(rig, 0).GetLocalPosition().x, recorded[1]);
}

TEST_F(AnimatorTest, AStillAnimatorRecordsAndRewindingWithNothingRecordedWarnsAndStartsAgainAtZero)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    animator.AllocateRecorderFrames(0);
    animator.SetRecorderMode(Animator::kRecorderRecord);
    animator.SetSpeed(0.0f);
    Step(animator, 0.125f);
    // Frames are timed by the Animator's own clock: twice as fast, twice the time.
    animator.SetSpeed(2.0f);
    for (int frame = 0; frame < 2; ++frame)
        Step(animator, 0.125f);
    ASSERT_EQ(animator.GetRecorder().GetFrames().size(), 3u) << "a speed of 0 records too";
    EXPECT_EQ(animator.GetRecorder().GetFrames()[1].time, 0.25f);
    EXPECT_EQ(animator.GetRecorder().GetFrames()[2].time, 0.5f);
    animator.SetSpeed(-0.5f);
    Step(animator, 0.125f);
    EXPECT_NEAR(animator.GetRecorderPlayTime(), 0.4375f, 1e-6f);

    animator.AllocateRecorderFrames(0);
    LogCapture log;
    Step(animator, 0.125f);
    EXPECT_THAT(log.Warnings(),
                testing::Contains(testing::HasSubstr("Can't playback from recorder, no recorded data found")));
    EXPECT_EQ(animator.GetRecorderPlayTime(), 0.0f);
}

// In playback the Animator is stepped only by what the recorder leaves over: nothing, so the pose holds.
TEST_F(AnimatorTest, InPlaybackThePoseHoldsWithoutARemainderToStep)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    animator.SetBool(Crc32("Go"), true);
    animator.SetFloat(Crc32("Speed"), 1.0f);
    for (int frame = 0; frame < 3; ++frame)
        Step(animator, 0.125f);
    const float walking = Child(rig, 0).GetLocalPosition().x;
    Step(animator, 0.125f);
    ASSERT_NE(Child(rig, 0).GetLocalPosition().x, walking) << "the rig walks while it is stepped";
    animator.SetRecorderMode(Animator::kRecorderPlayback);
    const float held = Child(rig, 0).GetLocalPosition().x;
    for (int frame = 0; frame < 3; ++frame)
        Step(animator, 0.125f);
    EXPECT_NEAR(Child(rig, 0).GetLocalPosition().x, held, 1e-6f);
}

TEST_F(AnimatorTest, ARingOfFramesKeepsTheNewestAndSeeksToTheFrameInForce)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    AnimatorRecorder recorder(MemoryLabel::Animation);
    recorder.AllocateFrames(3);
    EXPECT_EQ(recorder.CurrentTime(), -1.0f) << "nothing recorded yet";
    EXPECT_EQ(recorder.Seek(0.0f), nullptr);
    for (int frame = 0; frame < 5; ++frame)
        recorder.Record(1.0f, *animator.GetAvatarMemory());
    // Times 0 to 4; the ring keeps 2, 3 and 4, the oldest in the slot after the newest.
    const auto& frames = recorder.GetFrames();
    EXPECT_EQ(frames[static_cast<std::size_t>(recorder.GetFirst())].time, 2.0f);
    EXPECT_EQ(frames[static_cast<std::size_t>(recorder.GetLast())].time, 4.0f);
    EXPECT_EQ(recorder.Seek(-5.0f)->time, 2.0f);
    EXPECT_EQ(recorder.Seek(3.5f)->time, 3.0f);
    EXPECT_EQ(recorder.Seek(99.0f)->time, 4.0f);
    EXPECT_EQ(recorder.CurrentTime(), 4.0f);
}

// A recorded frame is the whole evaluation state: the avatar's own values and every layer's blending state come back
// from it as they were when it was taken.
TEST_F(AnimatorTest, ARecordedFrameHoldsTheAvatarsOwnValuesAndEveryLayersBlendingState)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    strovan::AvatarMemory& memory = *animator.GetAvatarMemory();
    ASSERT_FALSE(memory.m_ControllerMemory.IsNull());
    strovan::ControllerMemory& controller = *memory.m_ControllerMemory;
    ASSERT_GT(controller.m_HumanLayerCount, 0u);
    memory.m_PivotWeight = 0.375f;
    memory.m_FirstEval = false;
    for (std::uint32_t layer = 0; layer < controller.m_HumanLayerCount; ++layer)
    {
        controller.m_InteruptedTransitionsBlendingStateArray[layer].m_BlendFactor = 0.25f + 0.125f * layer;
        controller.m_InteruptedTransitionsBlendingStateArray[layer].m_GravityWeight = 0.5f + 0.125f * layer;
    }

    AnimatorRecorder recorder(MemoryLabel::Animation);
    recorder.AllocateFrames(1);
    recorder.Record(1.0f, memory);
    const strovan::AvatarMemory& copy = *recorder.GetFrames()[0].blob;
    EXPECT_EQ(copy.m_PivotWeight, 0.375f);
    EXPECT_FALSE(copy.m_FirstEval);
    const strovan::ControllerMemory& copied = *copy.m_ControllerMemory;
    ASSERT_EQ(copied.m_HumanLayerCount, controller.m_HumanLayerCount);
    for (std::uint32_t layer = 0; layer < copied.m_HumanLayerCount; ++layer)
    {
        EXPECT_EQ(copied.m_InteruptedTransitionsBlendingStateArray[layer].m_BlendFactor, 0.25f + 0.125f * layer);
        EXPECT_EQ(copied.m_InteruptedTransitionsBlendingStateArray[layer].m_GravityWeight, 0.5f + 0.125f * layer);
    }
}

// An Animator's runtime records are counted under the Animator's own label, not the animation label, and go back
// when it releases them.
TEST_F(AnimatorTest, TheRuntimeIsCountedUnderTheAnimatorsOwnLabel)
{
    Animator& animator = MakeAnimator(MakeRig("Counted"), MakeAvatar(), MakeController());
    const BaseAllocator* own = MemoryManager::AllocatorForLabel(animator.GetMemoryLabel());
    ASSERT_NE(own, MemoryManager::AllocatorForLabel(MemoryLabel::Animation));
    const std::size_t blob = animator.GetAvatarMemorySize();
    ASSERT_GT(blob, 0u);
    const std::size_t before = own->GetAllocatedMemorySize();
    animator.ReleaseRuntime();
    EXPECT_GE(before - own->GetAllocatedMemorySize(), blob);
}

TEST_F(AnimatorTest, TheRecorderGivesBackEveryBlobItDropsAndTheRestWhenItGoes)
{
    GameObject& rig = MakeRig("Taped");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    GameObject& quietRig = MakeRig("Quiet");
    MakeAnimator(quietRig, MakeAvatar(), MakeController());
    const MemoryLabel label = animator.GetMemoryLabel();
    const BaseAllocator& heap = *MemoryManager::AllocatorForLabel(label);
    const auto used = [&heap] { return heap.GetAllocatedMemorySize(); };

    const std::size_t before = used();
    std::size_t blob = 0;
    for (const std::int32_t capacity : {3, 0})
    {
        SCOPED_TRACE(capacity);
        {
            AnimatorRecorder recorder(label);
            recorder.AllocateFrames(capacity);
            const std::size_t empty = used();
            recorder.Record(1.0f, *animator.GetAvatarMemory());
            blob = used() - empty;
            EXPECT_GT(blob, 0u);
            for (int frame = 1; frame < 5; ++frame)
                recorder.Record(1.0f, *animator.GetAvatarMemory());
            if (capacity > 0)
            {
                // Two frames fell out of the ring; going back and recording again overwrites a held slot.
                EXPECT_EQ(used(), empty + 3 * blob);
                recorder.Seek(2.0f);
                recorder.Record(1.0f, *animator.GetAvatarMemory());
                EXPECT_EQ(used(), empty + 3 * blob);
            }
        }
        EXPECT_EQ(used(), before);
    }

    // An Animator takes its recording with it: it frees four blobs more than a twin that recorded nothing.
    animator.AllocateRecorderFrames(0);
    animator.SetRecorderMode(Animator::kRecorderRecord);
    for (int frame = 0; frame < 4; ++frame)
        Step(animator, 0.125f);
    ASSERT_EQ(animator.GetRecorder().GetFrames().size(), 4u);
    std::size_t last = used();
    DestroyObjectImmediate(&quietRig);
    const std::size_t quietFreed = last - used();
    last = used();
    DestroyObjectImmediate(&rig);
    EXPECT_EQ(last - used(), quietFreed + 4 * blob);
}

TEST_F(AnimatorTest, TheRegistryFillsAHoleWithItsLastAnimatorAndSeparatesFixedSteps)
{
    AnimatorController& controller = MakeController();
    Avatar& avatar = MakeAvatar();
    std::vector<Animator*> animators;
    for (const char* name : {"One", "Two", "Three"})
        animators.push_back(&MakeAnimator(MakeRig(name), avatar, controller));
    AnimatorRegistry& registry = *GetAnimatorRegistry();
    ASSERT_EQ(registry.update.size(), 3u);
    animators[0]->RemoveFromManager();
    EXPECT_EQ(registry.update[0], animators[2]);
    EXPECT_EQ(animators[2]->m_UpdateIndex, 0);
    EXPECT_EQ(animators[0]->m_UpdateIndex, -1);
    animators[0]->SetAnimatePhysics(true);
    animators[0]->AddToManager();
    EXPECT_EQ(registry.fixedUpdate.size(), 1u);
    EXPECT_EQ(animators[0]->m_FixedUpdateIndex, 0);
    DestroyGameObjectHierarchy(*animators[1]->GetGameObject());
    EXPECT_EQ(registry.update.size(), 1u);
}

TEST_F(AnimatorTest, ThePassesRunOnTheFramesTimeScaledByTheSpeedAndNotInAStillFrame)
{
    // Three frames of Go at Speed 0.5: the state's pose depends on how much time the Animator was given.
    struct Run
    {
        float speed;
        float frame;
        float x;
    };
    std::vector<Run> runs = {{1.0f, 0.25f, 0.0f}, {2.0f, 0.125f, 0.0f}, {1.0f, 0.125f, 0.0f}};
    AnimatorController& controller = MakeController();
    Avatar& avatar = MakeAvatar();
    for (Run& run : runs)
    {
        GameObject& rig = MakeRig("Rig");
        Animator& animator = MakeAnimator(rig, avatar, controller);
        animator.SetSpeed(run.speed);
        animator.SetBool(Crc32("Go"), true);
        animator.SetFloat(Crc32("Speed"), 0.5f);
        for (int frame = 0; frame < 3; ++frame)
            Step(animator, run.frame);
        run.x = Child(rig, 0).GetLocalPosition().x;
        animator.RemoveFromManager();
    }
    EXPECT_NEAR(runs[1].x, runs[0].x, 1e-5f) << "twice the speed for half the time";
    EXPECT_GT(std::abs(runs[2].x - runs[0].x), 0.1f);

    // The loop's passes take the frame's time and skip a frame in which no time passed.
    GameObject& rig = MakeRig("Rig");
    MakeAnimator(rig, avatar, controller);
    RunOpeningFrames();
    GetTimeManager()->SetTimeScale(0.0f);
    BeginFrameAfter(0.25);
    ASSERT_EQ(GetTimeManager()->GetDeltaTime(), 0.0f);
    AnimatorPasses::UpdatePass1();
    AnimatorPasses::UpdatePass2();
    EXPECT_EQ(Child(rig, 1).GetLocalPosition().y, 0.0f) << "nothing written";
    GetTimeManager()->SetTimeScale(1.0f);
    BeginFrameAfter(0.25);
    AnimatorPasses::UpdatePass1();
    AnimatorPasses::UpdatePass2();
    EXPECT_NEAR(Child(rig, 1).GetLocalPosition().y, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, AnAnimatorThatComesIntoViewIsEvaluatedAtOnce)
{
    GameObject& rig = MakeRig("Rig");
    auto* body = static_cast<Renderer*>(AddComponent(rig, ClassID::MeshRenderer));
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    animator.SetCullingMode(Animator::kCullBasedOnRenderers);
    RunOpeningFrames();
    BeginFrameAfter(0.25);
    body->BecameVisible();
    EXPECT_NEAR(Child(rig, 1).GetLocalPosition().y, 3.0f, 1e-4f) << "its pose written in the same frame";
}

TEST_F(AnimatorTest, AChangedControllerReleasesTheRuntimeAndTheAnimatorBindsAgain)
{
    GameObject& rig = MakeRig("Rig");
    AnimatorController& controller = MakeController();
    Animator& animator = MakeAnimator(rig, MakeAvatar(), controller);
    clips[1]->BuildMuscleClip(true);
    EXPECT_EQ(animator.GetAvatarMemory(), nullptr);
    EXPECT_TRUE(animator.IsReady());
    Step(animator, 0.25f);
    EXPECT_NEAR(Child(rig, 1).GetLocalPosition().y, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, AStoredClipKeepsItsRuntimeRecordAndLosesADamagedOne)
{
    for (const bool dense : {false, true})
    {
        AnimationClip& clip = MakeClip("A", "m_LocalPosition.x", 0, 3, dense);
        dynamic_array<std::uint8_t> bytes(MemoryLabel::DynamicArray);
        ASSERT_TRUE(WriteObjectToBuffer(clip, bytes, kNoTransferFlags));
        auto* read = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        ASSERT_TRUE(ReadObjectFromBuffer(*read, bytes, kNoTransferFlags));
        ASSERT_NE(read->GetMuscleClip(), nullptr);
        const Clip& original = *clip.GetMuscleClip()->m_Clip;
        const Clip& copy = *read->GetMuscleClip()->m_Clip;
        EXPECT_EQ(ClipCurveCount(copy), ClipCurveCount(original));
        EXPECT_EQ(copy.m_StreamedClip.dataSize, original.m_StreamedClip.dataSize);
        EXPECT_EQ(copy.m_DenseClip.m_FrameCount, original.m_DenseClip.m_FrameCount);

        // The curve index table is stored as its full count, 134, then one word per slot, all -1 here.
        const std::size_t table = IndexTableAt(bytes);
        ASSERT_NE(table, 0u);
        // A slot naming a curve the clip lacks makes the read clip drop its record.
        std::vector<std::uint8_t> damaged(bytes.begin(), bytes.end());
        const std::int32_t missing = 99;
        std::memcpy(damaged.data() + table + 4, &missing, sizeof missing);
        auto* refused = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        ASSERT_TRUE(ReadObjectFromBuffer(*refused, damaged, kNoTransferFlags));
        EXPECT_EQ(refused->GetMuscleClip(), nullptr);

        // A table stored with fewer slots keeps those and leaves the rest unbound; one with more keeps the first 134.
        // Slot 1 names the clip's curve 0 either way.
        const auto restored = [&](std::int32_t count) {
            std::vector<std::uint8_t> edited(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(table));
            const auto word = [&](std::int32_t value) {
                const auto* at = reinterpret_cast<const std::uint8_t*>(&value);
                edited.insert(edited.end(), at, at + 4);
            };
            word(count);
            for (std::int32_t slot = 0; slot < count; ++slot)
                word(slot == 1 ? 0 : -1);
            edited.insert(edited.end(), bytes.begin() + static_cast<std::ptrdiff_t>(table + 4 * 135), bytes.end());
            auto* read = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
            EXPECT_TRUE(ReadObjectFromBuffer(*read, edited, kNoTransferFlags));
            return read;
        };
        for (const std::int32_t count : {10, kClipIndexSlots + 6})
        {
            const AnimationClip& shorter = *restored(count);
            ASSERT_NE(shorter.GetMuscleClip(), nullptr) << count;
            const ClipMuscleConstant& record = *shorter.GetMuscleClip();
            EXPECT_EQ(record.m_IndexArray[1], 0) << count;
            EXPECT_EQ(record.m_IndexArray[kClipIndexSlots - 1], -1) << count;
            EXPECT_EQ(record.m_ValueArrayDeltaCount, clip.GetMuscleClip()->m_ValueArrayDeltaCount) << count;
            EXPECT_EQ(record.m_KeepOriginalPositionY, clip.GetMuscleClip()->m_KeepOriginalPositionY) << count;
        }
    }
}

// Written and read back, a clip keeps its settings, its events and every field of its runtime record: the change
// pose, the start and motion transforms, the timing and level values and the nine options.
TEST_F(AnimatorTest, AStoredClipKeepsItsSettingsEventsAndEveryFieldOfItsRuntimeRecord)
{
    AnimationClip& clip = MakeClip("A", "m_LocalPosition.x", 0, 3, true);
    // A curve of the root's that drives a controller value.
    const AnimationCurve pace = Line(0.0f, 0.5f, 1.0f, 1.0f);
    clip.SetCurve("", static_cast<int>(ClassID::Animator), {}, "Pace", &pace);
    ASSERT_TRUE(clip.BuildMuscleClip(true));
    ASSERT_EQ(clip.GetMuscleClip()->m_AdditionalCurveIndexCount, 1u);
    clip.SetSampleRate(24.0f);
    clip.SetWrapMode(2);
    clip.SetBounds({{1, 2, 3}, {4, 5, 6}});
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    event.data = "left";
    event.floatParameter = 1.5f;
    event.intParameter = 7;
    event.messageOptions = 1;
    clip.AddEvent(event);
    auto& record = const_cast<ClipMuscleConstant&>(*clip.GetMuscleClip());
    clip.SetAnimationType(2);
    record.m_DeltaPose.m_RootX.t = float4(1, 2, 3, 0);
    record.m_DeltaPose.m_LookAtWeight = float4(0.5f, 0.25f, 0.125f, 0.75f);
    record.m_DeltaPose.m_GoalArray[0].m_WeightT = 0.625f;
    record.m_DeltaPose.m_GoalArray[3].m_WeightR = 0.25f;
    record.m_DeltaPose.m_LeftHandPose.m_Grab = 0.375f;
    record.m_DeltaPose.m_RightHandPose.m_DoFArray[19] = 0.5f;
    record.m_DeltaPose.m_DoFArray[51] = -0.5f;
    record.m_StartX.t = float4(0, 1, 0, 0);
    record.m_LeftFootStartX.t = float4(0, 0, 4, 0);
    record.m_RightFootStartX.q = float4(0, 1, 0, 0);
    record.m_MotionStartX.t = float4(5, 0, 0, 0);
    record.m_MotionStopX.s = float4(2, 2, 2, 1);
    record.m_StartTime = 0.0625f;
    record.m_StopTime = 0.875f;
    record.m_IndexArray[kClipIndexSlots - 1] = 0;
    record.m_AverageSpeed = float4(0, 0, 1.5f, 0);
    record.m_OrientationOffsetY = 30.0f;
    record.m_Level = 0.1f;
    record.m_CycleOffset = 0.2f;
    record.m_AverageAngularSpeed = 0.3f;
    const_cast<Clip&>(*record.m_Clip).m_DenseClip.m_BeginTime = 0.125f;
    bool* const flags[] = {&record.m_Mirror,
                           &record.m_LoopBlend,
                           &record.m_LoopBlendOrientation,
                           &record.m_LoopBlendPositionY,
                           &record.m_LoopBlendPositionXZ,
                           &record.m_KeepOriginalOrientation,
                           &record.m_KeepOriginalPositionY,
                           &record.m_KeepOriginalPositionXZ,
                           &record.m_HeightFromFeet};
    // Every other option on, the default of the keep-height option turned over.
    for (std::size_t flag = 0; flag < std::size(flags); ++flag)
        *flags[flag] = flag % 2 == 0;

    dynamic_array<std::uint8_t> bytes(MemoryLabel::DynamicArray);
    ASSERT_TRUE(WriteObjectToBuffer(clip, bytes, kNoTransferFlags));
    // The record's flags are padded to a word, so the events that close the stream start on one, eleven words from
    // its end: the count, the time, the two texts of four letters with their lengths, the object reference's two
    // words and the three numbers.
    ASSERT_GE(bytes.size(), 44u);
    std::int32_t eventCount = 0;
    float eventTime = 0.0f;
    std::memcpy(&eventCount, bytes.data() + bytes.size() - 44, sizeof eventCount);
    std::memcpy(&eventTime, bytes.data() + bytes.size() - 40, sizeof eventTime);
    EXPECT_EQ(eventCount, 1);
    EXPECT_EQ(eventTime, 0.5f);
    auto* read = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    ASSERT_TRUE(ReadObjectFromBuffer(*read, bytes, kNoTransferFlags));
    EXPECT_EQ(read->GetSampleRate(), 24.0f);
    EXPECT_EQ(read->GetWrapMode(), 2);
    EXPECT_EQ(read->GetAnimationType(), 2);
    EXPECT_EQ(read->GetMuscleClipSize(), clip.GetMuscleClipSize());
    EXPECT_EQ(read->GetBounds(), clip.GetBounds());
    ASSERT_EQ(read->GetEvents().size(), 1u);
    const AnimationEvent& readEvent = read->GetEvents()[0];
    EXPECT_EQ(readEvent.time, 0.5f);
    EXPECT_EQ(readEvent.functionName, "Step");
    EXPECT_EQ(readEvent.data, "left");
    EXPECT_EQ(readEvent.floatParameter, 1.5f);
    EXPECT_EQ(readEvent.intParameter, 7);
    EXPECT_EQ(readEvent.messageOptions, 1);

    ASSERT_NE(read->GetMuscleClip(), nullptr);
    const ClipMuscleConstant& copy = *read->GetMuscleClip();
    EXPECT_EQ(copy.m_DeltaPose.m_RootX.t.z, 3.0f);
    EXPECT_EQ(copy.m_DeltaPose.m_LookAtWeight.x, 0.5f);
    EXPECT_EQ(copy.m_DeltaPose.m_LookAtWeight.w, 0.75f);
    EXPECT_EQ(copy.m_DeltaPose.m_GoalArray[0].m_WeightT, 0.625f);
    EXPECT_EQ(copy.m_DeltaPose.m_GoalArray[3].m_WeightR, 0.25f);
    EXPECT_EQ(copy.m_DeltaPose.m_LeftHandPose.m_Grab, 0.375f);
    EXPECT_EQ(copy.m_DeltaPose.m_RightHandPose.m_DoFArray[19], 0.5f);
    EXPECT_EQ(copy.m_DeltaPose.m_DoFArray[51], -0.5f);
    EXPECT_EQ(copy.m_StartX.t.y, 1.0f);
    EXPECT_EQ(copy.m_LeftFootStartX.t.z, 4.0f);
    EXPECT_EQ(copy.m_RightFootStartX.q.y, 1.0f);
    EXPECT_EQ(copy.m_MotionStartX.t.x, 5.0f);
    EXPECT_EQ(copy.m_MotionStopX.s.x, 2.0f);
    EXPECT_EQ(copy.m_StartTime, 0.0625f);
    EXPECT_EQ(copy.m_StopTime, 0.875f);
    EXPECT_EQ(copy.m_IndexArray[kClipIndexSlots - 1], 0) << "the last slot of the table";
    EXPECT_EQ(copy.m_AverageSpeed.z, 1.5f);
    EXPECT_EQ(copy.m_OrientationOffsetY, 30.0f);
    EXPECT_EQ(copy.m_Level, 0.1f);
    EXPECT_EQ(copy.m_CycleOffset, 0.2f);
    EXPECT_EQ(copy.m_AverageAngularSpeed, 0.3f);
    EXPECT_EQ(copy.m_Clip->m_DenseClip.m_BeginTime, 0.125f);
    const ClipMuscleConstant& original = *clip.GetMuscleClip();
    ASSERT_EQ(copy.m_AdditionalCurveIndexCount, 1u);
    EXPECT_EQ(copy.m_AdditionalCurveIndexArray[0], original.m_AdditionalCurveIndexArray[0]);
    ASSERT_EQ(copy.m_ValueArrayDeltaCount, original.m_ValueArrayDeltaCount);
    for (std::uint32_t i = 0; i < copy.m_ValueArrayDeltaCount; ++i)
    {
        EXPECT_EQ(copy.m_ValueArrayDelta[i].m_Start, original.m_ValueArrayDelta[i].m_Start) << i;
        EXPECT_EQ(copy.m_ValueArrayDelta[i].m_Stop, original.m_ValueArrayDelta[i].m_Stop) << i;
    }
    // A.x ends at 3.
    EXPECT_TRUE(copy.m_ValueArrayDelta[0].m_Stop == 3.0f || copy.m_ValueArrayDelta[1].m_Stop == 3.0f);
    EXPECT_EQ(copy.m_Clip->m_DenseClip.m_SampleRate, clip.GetMuscleClip()->m_Clip->m_DenseClip.m_SampleRate);
    const ValueArrayConstant& binding = *copy.m_Clip->m_Binding;
    const ValueArrayConstant& bound = *original.m_Clip->m_Binding;
    ASSERT_EQ(binding.m_Count, bound.m_Count);
    for (std::uint32_t i = 0; i < binding.m_Count; ++i)
    {
        const ValueConstant& value = binding.m_ValueArray[i];
        const ValueConstant& stored = bound.m_ValueArray[i];
        EXPECT_EQ(std::tie(value.m_ID, value.m_TypeID, value.m_Type, value.m_Index),
                  std::tie(stored.m_ID, stored.m_TypeID, stored.m_Type, stored.m_Index))
            << i;
    }
    const bool readFlags[] = {copy.m_Mirror,
                              copy.m_LoopBlend,
                              copy.m_LoopBlendOrientation,
                              copy.m_LoopBlendPositionY,
                              copy.m_LoopBlendPositionXZ,
                              copy.m_KeepOriginalOrientation,
                              copy.m_KeepOriginalPositionY,
                              copy.m_KeepOriginalPositionXZ,
                              copy.m_HeightFromFeet};
    for (std::size_t flag = 0; flag < std::size(readFlags); ++flag)
        EXPECT_EQ(readFlags[flag], flag % 2 == 0) << flag;
    // Files from before the option's rename still set it.
    EXPECT_TRUE(TransferNameConversions::Get().HasFieldRename("AnimationClip", "m_UseCompression", "m_Compressed"));
}

TEST_F(AnimatorTest, AFramePassOnWorkersGivesEveryAnimatorItsOwnPose)
{
    AnimatorController& controller = MakeController();
    Avatar& avatar = MakeAvatar();
    std::vector<Animator*> animators;
    std::vector<GameObject*> rigs;
    // More Animators than the pass has jobs on any machine, so that each job steps several in a row.
    for (int index = 0; index < 8 * GetProcessorCount() + 3; ++index)
    {
        rigs.push_back(&MakeRig("Rig"));
        animators.push_back(&MakeAnimator(*rigs.back(), avatar, controller));
        animators.back()->SetBool(Crc32("Go"), true);
        animators.back()->SetFloat(Crc32("Speed"), 0.5f);
    }
    CreateJobScheduler();
    for (int frame = 0; frame < 3; ++frame)
        AnimatorPasses::UpdateAnimators(animators.data(), animators.size(), 0.25f, true, true);
    DestroyJobScheduler();
    // The transition starts and ends in the first two frames; Move is then at 0.75, half Walk and half Run.
    for (GameObject* rig : rigs)
    {
        EXPECT_NEAR(Child(*rig, 0).GetLocalPosition().x, 0.5f * 0.75f + 0.5f * 2.25f, 1e-4f);
        EXPECT_NEAR(Child(*rig, 1).GetLocalPosition().y, 2.0f, 1e-4f);
    }
}

TEST_F(AnimatorTest, AnAnimatorNoRendererShowsStillAdvancesButWritesNoPose)
{
    GameObject& rig = MakeRig("Rig");
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    animator.SetCullingMode(Animator::kCullBasedOnRenderers);
    EXPECT_FALSE(animator.IsVisible());
    animator.SetBool(Crc32("Go"), true);
    Step(animator, 0.25f);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(Child(rig, 1).GetLocalPosition().y, 0.0f);
    // Evaluated whatever is seen, it writes the pose of the state the machine has reached.
    animator.SetCullingMode(0);
    Step(animator, 0.25f);
    EXPECT_EQ(animator.GetCurrentStateIndex(0), 1);
    EXPECT_NEAR(Child(rig, 1).GetLocalPosition().y, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, RendererCullingFollowsWhetherAnyRendererBelowIsSeen)
{
    GameObject& rig = MakeRig("Rig");
    auto* body = static_cast<Renderer*>(AddComponent(rig, ClassID::MeshRenderer));
    auto* hand = static_cast<Renderer*>(AddComponent(*Child(rig, 1).GetGameObject(), ClassID::MeshRenderer));
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    animator.SetCullingMode(Animator::kCullBasedOnRenderers);
    EXPECT_FALSE(animator.IsVisible());
    body->BecameVisible();
    hand->BecameVisible();
    EXPECT_TRUE(animator.IsVisible());
    body->BecameInvisible();
    EXPECT_TRUE(animator.IsVisible()) << "the hand is still seen";
    hand->BecameInvisible();
    EXPECT_FALSE(animator.IsVisible());
}

TEST_F(AnimatorTest, BindingFindsEachBoneDepthFirstNamesAMissingOneAndFailsOnANamelessNode)
{
    // No A anywhere; a B below X comes before the B beside X, as X's children are searched before its next sibling.
    GameObject& rig = CreateGameObjectWithTransform("Rig");
    GameObject& x = CreateGameObjectWithTransform("X");
    x.GetTransform()->SetParent(rig.GetTransform());
    GameObject& deep = CreateGameObjectWithTransform("B");
    deep.GetTransform()->SetParent(x.GetTransform());
    GameObject& beside = CreateGameObjectWithTransform("B");
    beside.GetTransform()->SetParent(rig.GetTransform());
    LogCapture log;
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    EXPECT_THAT(log.Messages(), testing::Contains("[strovan]: BindSkeleton: cannot find Transform 'A'"));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    Step(animator, 0.25f);
    EXPECT_NEAR(deep.GetTransform()->GetLocalPosition().y, 3.0f, 1e-4f) << "half Hold at 2, half Lift at 4";
    EXPECT_EQ(beside.GetTransform()->GetLocalPosition().y, 0.0f);

    // An avatar node without a name fails the whole binding.
    auto* nameless = static_cast<Avatar*>(CreateObjectFromClassID(ClassID::Avatar));
    AvatarDesc desc;
    desc.nodes = {{.path = "", .parent = -1}, {.path = "A", .parent = 0}, {.path = "A/", .parent = 1}};
    ASSERT_TRUE(nameless->Build(desc));
    auto& unbound = *static_cast<Animator*>(AddComponent(MakeRig("Unbound"), ClassID::Animator));
    unbound.SetAvatar(nameless);
    unbound.SetController(&MakeController());
    LogCapture refused;
    EXPECT_FALSE(unbound.IsReady());
    EXPECT_THAT(refused.Errors(), testing::Contains("Binding Skeleton to Avatar failed"));
    EXPECT_TRUE(unbound.GetBoundTransforms().empty());
}

TEST_F(AnimatorTest, CullingWatchesARendererAddedLaterForgetsADestroyedOneAndFollowsTheTransform)
{
    GameObject& rig = MakeRig("Rig");
    auto& fresh = *static_cast<Animator*>(AddComponent(CreateGameObjectWithTransform("Fresh"), ClassID::Animator));
    EXPECT_EQ(fresh.GetCullingMode(), Animator::kCullBasedOnRenderers);
    Animator& animator = MakeAnimator(rig, MakeAvatar(), MakeController());
    EXPECT_TRUE(animator.IsVisible()) << "evaluated whatever is seen";
    animator.SetCullingMode(Animator::kCullBasedOnRenderers);
    EXPECT_FALSE(animator.IsVisible());
    auto* body = static_cast<Renderer*>(AddComponent(rig, ClassID::MeshRenderer));
    body->BecameVisible();
    EXPECT_TRUE(animator.IsVisible()) << "the added renderer is watched";
    DestroyObjectImmediate(body);
    EXPECT_FALSE(animator.IsVisible());
    // A destroyed renderer that is not the last watched one goes, and the others are still watched.
    auto* first = static_cast<Renderer*>(AddComponent(rig, ClassID::MeshRenderer));
    auto* second = static_cast<Renderer*>(AddComponent(*Child(rig, 1).GetGameObject(), ClassID::MeshRenderer));
    animator.SetCullingMode(Animator::kCullBasedOnRenderers);
    second->BecameVisible();
    DestroyObjectImmediate(first);
    EXPECT_TRUE(animator.IsVisible()) << "the second renderer is still seen";
    second->BecameInvisible();
    EXPECT_FALSE(animator.IsVisible());
    // Any mode but culling by renderers evaluates while nothing is seen.
    animator.SetCullingMode(2);
    EXPECT_TRUE(animator.IsVisible());

    // Moving the object moves the body's place in the runtime's memory; each change carries only its own part.
    const auto& place = animator.GetAvatarMemory()->m_AvatarX;
    rig.GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(Vector3f(place.t.x, place.t.y, place.t.z), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(place.q.w, 1.0f);
    rig.GetTransform()->SetRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(place.q.y, 1.0f, 1e-6f);
    EXPECT_NEAR(place.q.w, 0.0f, 1e-6f);
}

// The stored fields after the behaviour's, in file order, so that stored scenes keep reading.
TEST_F(AnimatorTest, AnAnimatorsStoredFieldsComeInTheirFileOrder)
{
    auto& animator = *static_cast<Animator*>(AddComponent(CreateGameObjectWithTransform("Stored"), ClassID::Animator));
    TypeTree tree;
    BuildTypeTree(animator, tree, kNoTransferFlags);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.GetName());
    const auto avatar = std::ranges::find(names, "m_Avatar");
    EXPECT_THAT(
        std::vector<std::string>(avatar, names.end()),
        testing::ElementsAre("m_Avatar", "m_Controller", "m_CullingMode", "m_ApplyRootMotion", "m_AnimatePhysics"));
}

TEST_F(AnimatorTest, ClipsItCannotUseAreReportedUnlessWarningsAreOffAndAChangedAvatarRebinds)
{
    GameObject& rig = MakeRig("Rig");
    Avatar& avatar = MakeAvatar();
    // One state plays a clip marked human, the other one that has no runtime record.
    AnimationClip& hold = MakeClip("B", "m_LocalPosition.y", 2, 2);
    hold.SetName("Hold");
    hold.SetAnimationType(3);
    auto* bare = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    bare->SetName("Bare");
    ControllerDesc states;
    StateDesc first;
    first.motions = {{BlendNodeDesc{.clip = 0}}};
    StateDesc second;
    second.motions = {{BlendNodeDesc{.clip = 1}}};
    states.stateMachines = {{.states = {first, second}}};
    states.layers = {LayerDesc{}};
    auto& controller = *static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    ASSERT_TRUE(controller.Build(states, {PPtr<AnimationClip>(&hold), PPtr<AnimationClip>(bare)}));
    LogCapture log;
    auto& animator = *static_cast<Animator*>(AddComponent(rig, ClassID::Animator));
    animator.SetAvatar(&avatar);
    animator.SetController(&controller);
    EXPECT_TRUE(animator.IsReady());
    EXPECT_THAT(log.Warnings(),
                testing::UnorderedElementsAre("Animatorcontroller failed to load AnimationClip Bare",
                                              "Generic Animator [Rig] has a human AnimationClip [Hold] that cannot be "
                                              "applied on non-human Animator"));

    // Told its avatar changed, it lets its runtime go and binds again, silently now.
    animator.SetWarningsEnabled(false);
    AvatarDesc desc;
    desc.nodes = {{.path = "", .parent = -1}, {.path = "A", .parent = 0}, {.path = "B", .parent = 0}};
    ASSERT_TRUE(avatar.Build(desc));
    EXPECT_EQ(animator.GetAvatarMemory(), nullptr);
    LogCapture quiet;
    EXPECT_TRUE(animator.IsReady());
    EXPECT_THAT(quiet.Warnings(), testing::IsEmpty());
}

TEST_F(AnimatorTest, AGenericClipOnAHumanIsReportedOnlyWhenItAnimatesABoneOfTheHumanSkeleton)
{
    std::string propPath;
    std::string hipsPath;
    Avatar& avatar = MakeHumanoidWithProp(propPath, hipsPath);
    AnimationClip& carry = MakeClip(propPath.c_str(), "m_LocalPosition.x", 0, 1);
    carry.SetName("Carry");
    AnimationClip& sway = MakeClip(hipsPath.c_str(), "m_LocalPosition.x", 0, 1);
    sway.SetName("Sway");
    ControllerDesc desc;
    StateDesc hold;
    hold.motions = {{BlendNodeDesc{.clip = 0}}};
    StateDesc rock;
    rock.motions = {{BlendNodeDesc{.clip = 1}}};
    desc.stateMachines = {{.states = {hold, rock}}};
    desc.layers = {LayerDesc{}};
    auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
    ASSERT_TRUE(controller->Build(desc, {PPtr<AnimationClip>(&carry), PPtr<AnimationClip>(&sway)}));

    LogCapture log;
    Animator& animator = MakeAnimator(CreateGameObjectWithTransform("Holder"), avatar, *controller);
    ASSERT_TRUE(animator.HasHuman());
    const std::vector<std::string> warnings = log.Warnings();
    const auto reported = [&](const char* clip) {
        return std::count_if(warnings.begin(), warnings.end(), [&](const std::string& text) {
            return text.find("Human Animator [Holder], has a generic AnimationClip [" + std::string(clip) + "],") !=
                   std::string::npos;
        });
    };
    EXPECT_EQ(reported("Carry"), 0);
    EXPECT_EQ(reported("Sway"), 1);
}

TEST_F(AnimatorTest, AHumanoidWhoseIndicesLeaveItsSkeletonsIsRefusedWhenItIsGiven)
{
    const std::function<void(AvatarConstant&)> damages[] = {
        [](AvatarConstant&) {},
        [](AvatarConstant& avatar) { avatar.m_Human->m_HumanBoneIndex[kLeftHand] = 999; },
        [](AvatarConstant& avatar) { avatar.m_Human->m_HumanBoneIndex[kHead] = -2; },
        [](AvatarConstant& avatar) { avatar.m_HumanSkeletonIndexArray[0] = -1; },
        [](AvatarConstant& avatar) { avatar.m_Human->m_SkeletonPose->m_Count = 3; },
        [](AvatarConstant& avatar) { avatar.m_AvatarSkeleton->m_Node[4].m_ParentId = 9; },
    };
    for (std::size_t k = 0; k < std::size(damages); ++k)
    {
        HumanoidBlob blob = MakeHumanoidBlob();
        damages[k](*const_cast<AvatarConstant*>(blob.constant.Get<AvatarConstant>()));
        auto* avatar = static_cast<Avatar*>(CreateObjectFromClassID(ClassID::Avatar));
        EXPECT_EQ(avatar->SetConstant(std::move(blob.constant), blob.names), k == 0) << k;
        EXPECT_EQ(avatar->GetConstant() != nullptr, k == 0) << k;
    }
}
