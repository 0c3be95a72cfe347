// The animator runtime on its own: value names, value arrays matched by id, blend tree weights, clip sampling against
// the curves it was made from, pose sums and layers, exit times and transition priority, and constants with bad indices
// refused where they are made; the avatar steps around the controller: foot IK requests, one-shot times and
// the avatar root.
#include "Animation/Animator/HumanoidMaker.h"
#include "Animation/Animator/RuntimeBuilder.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/ClipEvaluation.h"
#include "Animation/Strovan/ClipSampling.h"
#include "Animation/Strovan/Crc32.h"
#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/RuntimeMemory.h"
#include "Animation/Strovan/StateMachine.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

using namespace strovan;
using namespace strovan::build;

namespace
{
AnimationCurve Keys(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

// A tree of one node over `count` children, each a leaf of clip i.
std::vector<BlendNodeDesc> OneNodeOverLeaves(std::size_t count)
{
    std::vector<BlendNodeDesc> nodes(1);
    for (std::size_t i = 0; i < count; ++i)
    {
        nodes[0].children.push_back(static_cast<std::uint32_t>(i + 1));
        BlendNodeDesc leaf;
        leaf.clip = static_cast<std::int32_t>(i);
        nodes.push_back(leaf);
    }
    return nodes;
}

// A tree of one 1D node over `thresholds`, each child a leaf of clip i.
std::vector<BlendNodeDesc> Blend1D(const std::vector<float>& thresholds, const char* parameter = "Speed")
{
    std::vector<BlendNodeDesc> nodes = OneNodeOverLeaves(thresholds.size());
    nodes[0].parameterX = parameter;
    nodes[0].thresholds = thresholds;
    return nodes;
}

// A tree of one 2D node of `type` over Speed and Turn, its children at `positions`, each a leaf of clip i.
std::vector<BlendNodeDesc> Blend2D(std::uint32_t type, const std::vector<float2>& positions)
{
    std::vector<BlendNodeDesc> nodes = OneNodeOverLeaves(positions.size());
    nodes[0].type = type;
    nodes[0].parameterX = "Speed";
    nodes[0].parameterY = "Turn";
    nodes[0].positions = positions;
    return nodes;
}

// Hands out blocks of one arena, as the engine's allocators do (records refer to each other by 32-bit offsets, which
// blocks from all over the heap can outrun), keeps those not yet given back, and refuses every request from the
// `failAt`th on. Its blocks hold `fill` until they are written.
class TrackingAllocator final : public memory::Allocator
{
public:
    explicit TrackingAllocator(int failAt = 1 << 30, std::byte fill = std::byte{0})
        : m_Arena(1 << 20, fill), m_FailAt(failAt)
    {
    }
    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        if (made >= m_FailAt)
            return nullptr;
        std::size_t at = (m_Used + alignment - 1) / alignment * alignment;
        if (at + size > m_Arena.size())
            return nullptr;
        ++made;
        m_Used = at + std::max<std::size_t>(size, 1);
        void* pointer = m_Arena.data() + at;
        live.insert(pointer);
        return pointer;
    }
    void Deallocate(void* pointer) override { live.erase(pointer); }

    std::set<void*> live;
    int made = 0;

private:
    std::vector<std::byte> m_Arena;
    std::size_t m_Used = 0;
    int m_FailAt;
};

struct TreeRun
{
    memory::ChainedAllocator allocator{1 << 16};
    const BlendTreeConstant* tree = nullptr;
    BlendTreeValues* values = nullptr;
    BlendTreeOutput* output = nullptr;
    BlendTreeWorkspace* workspace = nullptr;

    explicit TreeRun(const std::vector<BlendNodeDesc>& nodes)
    {
        ControllerDesc desc;
        desc.parameters = {{.name = "Speed"}, {.name = "Turn"}};
        StateDesc state;
        state.motions = {nodes};
        desc.stateMachines = {{.states = {state}}};
        desc.layers = {LayerDesc{}};
        const ControllerConstant* controller = BuildControllerConstant(allocator, desc);
        EXPECT_NE(controller, nullptr);
        tree = controller->m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0].Get();
        values = NewBlendTreeValues(*tree, allocator);
        output = NewBlendTreeOutput(8, allocator);
        workspace = NewBlendTreeWorkspace(tree->m_NodeCount, allocator);
    }

    // The weight of each clip, 0 for clips not listed.
    std::vector<float> Weights(float x, float y = 0.0f, std::size_t clips = 0)
    {
        const ValueArrayConstant& parameters = *tree->m_BlendEventArrayConstant;
        for (std::uint32_t i = 0; i < parameters.m_Count; ++i)
            values->m_Values->m_FloatValues[parameters.m_ValueArray[i].m_Index] = i == 0 ? x : y;
        const std::uint32_t count = EvaluateBlendTree(*tree, *values, *output, *workspace);
        std::vector<float> weights(std::max<std::size_t>(clips, tree->m_NodeCount - 1), 0.0f);
        for (std::uint32_t i = 0; i < count; ++i)
            weights[static_cast<std::size_t>(output->m_Leaves[i].m_ID)] = output->m_Leaves[i].m_Weight;
        return weights;
    }

    // The weights the root gives its children, as the node computes them, before the walk leaves out those of no
    // weight.
    std::vector<float> ChildWeights(float x, float y)
    {
        const BlendTreeNodeConstant& root = *tree->m_NodeArray[0];
        std::vector<float> weights(root.m_ChildCount, -1.0f);
        ComputeChildWeights(root, *workspace, weights.data(), x, y);
        return weights;
    }
};
// One state machine of a controller evaluated on its own, frame by frame.
struct MachineRun
{
    memory::ChainedAllocator allocator{1 << 16};
    const ControllerConstant* controller = nullptr;
    const StateMachineConstant* machine = nullptr;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
    ValueArray* values = nullptr;
    float timing[1] = {1.0f};

    explicit MachineRun(const ControllerDesc& desc)
    {
        controller = BuildControllerConstant(allocator, desc);
        EXPECT_NE(controller, nullptr);
        machine = controller->m_StateMachineArray[0].Get();
        memory = NewStateMachineMemory(*machine, allocator);
        workspace = NewStateMachineWorkspace(*machine, 4, allocator);
        output = NewStateMachineOutput(*machine, 4, allocator);
        values = CreateValueArray(controller->m_Values.Get(), allocator);
        workspace->m_Values = controller->m_Values.Get();
    }

    void Step(float deltaTime)
    {
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_Values = values;
        input.m_MotionSetTimingWeights = timing;
        EvaluateStateMachine(*machine, input, *output, *memory, *workspace);
    }

    StateMemory& State(std::uint32_t i) { return *memory->m_StateMemoryArray[i]; }

    void Set(const char* name, bool value)
    {
        const std::int32_t found = FindValueIndex(controller->m_Values.Get(), Crc32(name));
        ASSERT_GE(found, 0) << name;
        values->m_BoolValues[controller->m_Values->m_ValueArray[static_cast<std::uint32_t>(found)].m_Index] = value;
    }

    void SetFloat(const char* name, float value)
    {
        const std::int32_t found = FindValueIndex(controller->m_Values.Get(), Crc32(name));
        ASSERT_GE(found, 0) << name;
        values->m_FloatValues[controller->m_Values->m_ValueArray[static_cast<std::uint32_t>(found)].m_Index] = value;
    }
};
} // namespace

TEST(AnimatorRuntime, ValueNamesAreTheCommonCrcThatScriptsHashWith)
{
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    for (const char* name : {"GravityWeight", "PositionX", "Speed", "Base Layer.Run"})
    {
        const std::string text = name;
        const auto reference = static_cast<std::uint32_t>(
            crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
        EXPECT_EQ(Crc32(text), reference) << name;
    }
    EXPECT_EQ(GetValueId(kGravityWeightName), Crc32("GravityWeight"));
    EXPECT_EQ(GetValueId(kPositionXName), Crc32("PositionX"));
    EXPECT_STREQ(GetValueNameTable()[101].name, "ScaleZ");
}

// A constant kept beside its own entries, so that its offset reaches them.
template <std::size_t N>
struct NamedValues
{
    ValueArrayConstant constant;
    std::array<ValueConstant, N> entries;

    NamedValues(const NamedValues&) = delete;
    explicit NamedValues(const std::array<ValueConstant, N>& list) : entries(list)
    {
        constant.m_Count = static_cast<std::uint32_t>(entries.size());
        constant.m_ValueArray.Set(entries.data());
    }
};

// What a layer makes of its motions' values: each is found by its id, wherever its motion keeps it.
TEST(AnimatorRuntime, ValueArraysCopyBlendAndMoveTowardsEachOtherByTheirIds)
{
    memory::ChainedAllocator allocator(1 << 12);
    // The layer has floats A and B and an int C; the clip lists B, then C as a float, then A.
    const NamedValues<3> layer(
        {{{Crc32("A"), 0, kFloatType, 0}, {Crc32("B"), 0, kFloatType, 1}, {Crc32("C"), 0, kIntType, 0}}});
    const NamedValues<3> clip(
        {{{Crc32("B"), 0, kFloatType, 0}, {Crc32("C"), 0, kFloatType, 1}, {Crc32("A"), 0, kFloatType, 2}}});
    ValueArray* clipValues = CreateValueArray(&clip.constant, allocator);
    ValueArray* values = CreateValueArray(&layer.constant, allocator);
    ValueArray* defaults = CreateValueArray(&layer.constant, allocator);
    ASSERT_TRUE(clipValues != nullptr && values != nullptr && defaults != nullptr);
    clipValues->m_FloatValues[0] = 3.0f;
    clipValues->m_FloatValues[1] = 5.0f;
    clipValues->m_FloatValues[2] = 7.0f;
    values->m_IntValues[0] = 9;
    defaults->m_FloatValues[0] = 8.0f;
    defaults->m_FloatValues[1] = 6.0f;

    // The mask marks the layer's entries that got a value: C, a float in the clip, is left alone.
    float copied[3] = {-1.0f, -1.0f, -1.0f};
    ValueArrayCopyById(clip.constant, *clipValues, nullptr, 3, layer.constant, *values, copied);
    EXPECT_EQ(values->m_FloatValues[0], 7.0f);
    EXPECT_EQ(values->m_FloatValues[1], 3.0f);
    EXPECT_EQ(values->m_IntValues[0], 9);
    EXPECT_EQ(copied[0], 1.0f);
    EXPECT_EQ(copied[1], 1.0f);
    EXPECT_EQ(copied[2], 0.0f);

    // An input without values gives the defaults with its full weight, and every float entry sums all weights.
    const ValueArrayConstant* constants[] = {&clip.constant, nullptr};
    const ValueArray* inputs[] = {clipValues, nullptr};
    const float weights[] = {0.25f, 0.75f};
    float sums[3] = {-1.0f, -1.0f, -1.0f};
    ValueArrayBlend(constants, inputs, weights, 2, layer.constant, *defaults, *values, sums);
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 7.0f * 0.25f + 8.0f * 0.75f);
    EXPECT_FLOAT_EQ(values->m_FloatValues[1], 3.0f * 0.25f + 6.0f * 0.75f);
    EXPECT_EQ(sums[0], 1.0f);
    EXPECT_EQ(sums[1], 1.0f);
    EXPECT_EQ(sums[2], 0.0f);

    // Moving towards the clip: by the weight times each entry's own, and not at all where the mask is clear.
    struct Case
    {
        float weight;
        const float* entryWeights;
        const bool* mask;
        float a, b;
    };
    const float entryWeights[] = {0.5f, 1.0f, 1.0f};
    const bool onlyA[] = {true, false, true};
    const Case cases[] = {
        {0.5f, entryWeights, onlyA, 2.0f * 0.75f + 7.0f * 0.25f, 4.0f},
        {1.0f, nullptr, nullptr, 7.0f, 3.0f},
        {0.0f, nullptr, nullptr, 2.0f, 4.0f},
    };
    ValueArray* clipInLayer = CreateValueArray(&layer.constant, allocator);
    ASSERT_NE(clipInLayer, nullptr);
    clipInLayer->m_FloatValues[0] = 7.0f;
    clipInLayer->m_FloatValues[1] = 3.0f;
    for (const Case& c : cases)
    {
        values->m_FloatValues[0] = 2.0f;
        values->m_FloatValues[1] = 4.0f;
        ValueArrayLerp(layer.constant, *values, *clipInLayer, c.weight, c.entryWeights, c.mask);
        EXPECT_FLOAT_EQ(values->m_FloatValues[0], c.a) << "weight " << c.weight;
        EXPECT_FLOAT_EQ(values->m_FloatValues[1], c.b) << "weight " << c.weight;
    }
}

// A value array has one zeroed slot for each value of a kind it stores, whatever its memory held before, and gives
// every block back; copies take the part both arrays have, a bool by its lowest bit; an id that a constant lists twice
// is found at its first place, and an id it lacks nowhere; adding weighs by both weights.
TEST(AnimatorRuntime, ValueArraysAreShapedByTheirConstantAndCopyWhatBothHave)
{
    // Floats F (twice, the second at a slot of its own) and G; a value of code 2, which has no storage.
    const NamedValues<11> shape({{{Crc32("V"), 0, kVectorType, 0},
                                  {Crc32("W"), 0, kVectorType, 1},
                                  {Crc32("F"), 0, kFloatType, 0},
                                  {Crc32("F"), 0, kFloatType, 1},
                                  {Crc32("None"), 0, 2, 0},
                                  {Crc32("I"), 0, kIntType, 0},
                                  {Crc32("J"), 0, kIntType, 1},
                                  {Crc32("B"), 0, kBoolType, 0},
                                  {Crc32("C"), 0, kBoolType, 1},
                                  {Crc32("D"), 0, kBoolType, 2},
                                  {Crc32("G"), 0, kFloatType, 2}}});
    TrackingAllocator dirty(1 << 30, std::byte{0xA5});
    ValueArray* fresh = CreateValueArray(&shape.constant, dirty);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ((std::array{fresh->m_VectorCount, fresh->m_FloatCount, fresh->m_IntCount, fresh->m_BoolCount}),
              (std::array{2u, 3u, 2u, 3u}));
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(fresh->m_IntValues[i], 0) << i;
        EXPECT_EQ(fresh->m_VectorValues[i].x + fresh->m_VectorValues[i].y + fresh->m_VectorValues[i].z +
                      fresh->m_VectorValues[i].w,
                  0.0f)
            << i;
    }
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(fresh->m_FloatValues[i], 0.0f) << i;
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(fresh->m_BoolValues.Get())[i], 0) << i;
    }
    DestroyValueArray(fresh, dirty);
    DestroyValueArray(nullptr, dirty);
    EXPECT_TRUE(dirty.live.empty());
    EXPECT_EQ(FindValueIndex(&shape.constant, Crc32("F")), 2);
    EXPECT_EQ(FindValueIndex(&shape.constant, Crc32("G")), 10);
    EXPECT_EQ(FindValueIndex(&shape.constant, Crc32("Missing")), -1);
    EXPECT_EQ(FindValueIndex(nullptr, Crc32("F")), -1);

    // A source with one value of each kind but two bools: the destination's others keep theirs. Bool bytes 2 and 3
    // read as false and true.
    memory::ChainedAllocator allocator(1 << 12);
    ValueArray* values = CreateValueArray(&shape.constant, allocator);
    const NamedValues<6> smaller({{{Crc32("F"), 0, kFloatType, 0},
                                   {Crc32("I"), 0, kIntType, 0},
                                   {Crc32("V"), 0, kVectorType, 0},
                                   {Crc32("B"), 0, kBoolType, 0},
                                   {Crc32("C"), 0, kBoolType, 1},
                                   {Crc32("None"), 0, 2, 0}}});
    ValueArray* source = CreateValueArray(&smaller.constant, allocator);
    ASSERT_TRUE(values != nullptr && source != nullptr);
    const auto fill = [&] {
        source->m_FloatValues[0] = 3.0f;
        source->m_IntValues[0] = 7;
        source->m_VectorValues[0] = {5.0f, 6.0f, 7.0f, 8.0f};
        reinterpret_cast<std::uint8_t*>(source->m_BoolValues.Get())[0] = 2;
        reinterpret_cast<std::uint8_t*>(source->m_BoolValues.Get())[1] = 3;
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            values->m_FloatValues[i] = 9.0f;
            values->m_BoolValues[i] = i != 1;
        }
        values->m_IntValues[0] = values->m_IntValues[1] = 4;
        values->m_VectorValues[0] = values->m_VectorValues[1] = float4::Splat(1.0f);
    };
    const auto expectCopied = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(values->m_FloatValues[0], 3.0f);
        EXPECT_EQ(values->m_FloatValues[1], 9.0f);
        EXPECT_EQ(values->m_IntValues[0], 7);
        EXPECT_EQ(values->m_IntValues[1], 4);
        EXPECT_EQ(values->m_VectorValues[0].y, 6.0f);
        EXPECT_EQ(values->m_VectorValues[0].w, 8.0f);
        EXPECT_EQ(values->m_VectorValues[1].x, 1.0f);
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(values->m_BoolValues.Get())[0], 0);
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(values->m_BoolValues.Get())[1], 1);
        EXPECT_TRUE(values->m_BoolValues[2]);
    };
    fill();
    ValueArrayCopy(*source, *values);
    expectCopied("kind by kind");
    // By id every kind goes to its own place; the value of code 2 copies nothing but counts as copied.
    fill();
    float copied[11];
    std::fill_n(copied, 11, -1.0f);
    ValueArrayCopyById(smaller.constant, *source, nullptr, 6, shape.constant, *values, copied);
    expectCopied("by id");
    EXPECT_EQ(std::vector<float>(copied, copied + 11), (std::vector<float>{1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0}));
    // Only the listed source entries, and no mask to mark.
    fill();
    const std::int32_t onlyTheInt[] = {1};
    ValueArrayCopyById(smaller.constant, *source, onlyTheInt, 1, shape.constant, *values, nullptr);
    EXPECT_EQ(values->m_IntValues[0], 7);
    EXPECT_EQ(values->m_FloatValues[0], 9.0f);

    // Adding, by the weight times each entry's own (an entry's by its place in the constant, not its slot), and
    // not where the mask is clear.
    values->m_FloatValues[0] = 3.0f;
    float entryWeights[11];
    std::fill_n(entryWeights, 11, 1.0f);
    entryWeights[2] = 0.5f;
    entryWeights[3] = entryWeights[10] = 0.0f;
    ValueArrayAdd(shape.constant, *values, *values, 0.5f, entryWeights, nullptr);
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 3.0f + 3.0f * 0.25f);
    EXPECT_FLOAT_EQ(values->m_FloatValues[1], 9.0f);
    const bool notF[] = {false, true, true, true, true, true};
    ValueArrayAdd(smaller.constant, *values, *source, 1.0f, nullptr, notF);
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 3.75f);
    ValueArrayAdd(smaller.constant, *values, *source, 0.5f, nullptr, nullptr);
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 3.75f + 1.5f);
    // Moving towards another array weighs each entry by its place in the same way.
    ValueArray* zeros = CreateValueArray(&shape.constant, allocator);
    ASSERT_NE(zeros, nullptr);
    ValueArrayLerp(shape.constant, *values, *zeros, 1.0f, entryWeights, nullptr);
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], (3.75f + 1.5f) * 0.5f);
    EXPECT_FLOAT_EQ(values->m_FloatValues[1], 9.0f);
}

TEST(AnimatorRuntime, OneDimensionalWeightsShareBetweenNeighboursAndStayFiniteOnEqualThresholds)
{
    struct Case
    {
        std::vector<float> thresholds;
        float x;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {{0, 1, 2}, 0.5f, {0.5f, 0.5f, 0.0f}},          {{0, 1, 2}, 5.0f, {0.0f, 0.0f, 1.0f}},
        {{0, 1, 2}, -3.0f, {1.0f, 0.0f, 0.0f}},         {{0, 1, 1, 2}, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {{0, 1, 1, 2}, 1.5f, {0.0f, 0.0f, 0.5f, 0.5f}}, {{1, 1}, 1.0f, {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        TreeRun run(Blend1D(c.thresholds));
        const std::vector<float> weights = run.Weights(c.x);
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.weights[i], 1e-6f) << "x " << c.x << " child " << i;
    }
}

TEST(AnimatorRuntime, TwoDimensionalWeightsAtTheOriginAndOnAChild)
{
    const std::vector<float2> ring = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    TreeRun simple(Blend2D(kBlendSimpleDirectional2D, ring));
    for (const float w : simple.Weights(0.0f, 0.0f))
        EXPECT_NEAR(w, 0.25f, 1e-6f);
    // Halfway between two neighbours on the ring, with no centre child, the rest of the weight is shared.
    const std::vector<float> between = simple.Weights(0.5f, 0.5f);
    EXPECT_NEAR(between[0] + between[1] + between[2] + between[3], 1.0f, 1e-5f);
    EXPECT_NEAR(between[0], between[1], 1e-6f);

    const std::vector<float2> grid = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    TreeRun planar(Blend2D(kBlendFreeformCartesian2D, grid));
    const std::vector<float> onChild = planar.Weights(1.0f, 0.0f);
    EXPECT_NEAR(onChild[1], 1.0f, 1e-5f);
    EXPECT_NEAR(onChild[0] + onChild[2] + onChild[3], 0.0f, 1e-5f);
    // Between the children the freeform weights are scaled to add up to one.
    for (const float w : planar.Weights(0.5f, 0.5f))
        EXPECT_NEAR(w, 0.25f, 1e-5f);
    // Beyond a child, the children whose bands the input has crossed get nothing.
    const std::vector<float> beyond = planar.Weights(2.0f, 0.0f);
    EXPECT_NEAR(beyond[1], 1.0f, 1e-5f);
    EXPECT_NEAR(beyond[0] + beyond[2] + beyond[3], 0.0f, 1e-5f);

    TreeRun directional(Blend2D(kBlendFreeformDirectional2D, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}));
    const std::vector<float> onDirection = directional.Weights(0.0f, 1.0f);
    EXPECT_NEAR(onDirection[2], 1.0f, 1e-5f);
    float sum = 0.0f;
    for (const float w : directional.Weights(0.3f, -0.7f))
    {
        EXPECT_TRUE(std::isfinite(w));
        sum += w;
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

TEST(AnimatorRuntime, FreeformDirectionalWeightsRunAlongTheRadiusAndShareBetweenDirections)
{
    std::vector<BlendNodeDesc> nodes(1);
    nodes[0] = {.type = kBlendFreeformDirectional2D, .parameterX = "Speed", .parameterY = "Turn"};
    nodes[0].positions = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (std::size_t i = 0; i < nodes[0].positions.size(); ++i)
    {
        nodes[0].children.push_back(static_cast<std::uint32_t>(i + 1));
        nodes.push_back(BlendNodeDesc{.clip = static_cast<std::int32_t>(i)});
    }
    TreeRun run(nodes);
    struct Case
    {
        float2 input;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {1, 0, 0, 0, 0}},
        // Half way out towards a child: half the centre, half the child.
        {{0.5f, 0.0f}, {0.5f, 0.5f, 0, 0, 0}},
        {{0.0f, -0.5f}, {0.5f, 0, 0, 0, 0.5f}},
        // Beyond a child it keeps the whole weight.
        {{2.0f, 0.0f}, {0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const std::vector<float> weights = run.Weights(c.input.x, c.input.y);
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.weights[i], 1e-5f) << c.input.x << "," << c.input.y << " child " << i;
    }
    // Between two directions they share alike and the far ones get nothing; the centre keeps what the bands of the
    // angle (a quarter turn from each) and of the radius (0.71 of the way out) leave it.
    const std::vector<float> between = run.Weights(0.5f, 0.5f);
    EXPECT_NEAR(between[1], between[2], 1e-6f);
    EXPECT_NEAR(between[0], 0.279211f, 1e-4f);
    EXPECT_EQ(between[3] + between[4], 0.0f);

    // Off the axes, on rings of two radii, and where a child's only band is the one of its angle to the input.
    struct Layout
    {
        std::vector<float2> positions;
        float2 input;
        std::vector<float> weights;
    };
    const Layout layouts[] = {
        {{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0.5f, -0.25f}, {0.362496525f, 0.409604549f, 0, 0, 0.22789897f}},
        {{{1, 0}, {0, 2}, {-1, 0}, {0, -2}}, {0.0f, 0.0f}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {{{0, 0}, {1, 0}, {0, 1}}, {0.173648f, -0.984808f}, {0.370999783f, 0.629000247f, 0}},
    };
    for (const Layout& layout : layouts)
    {
        std::vector<BlendNodeDesc> tree(1, nodes[0]);
        tree[0].positions = layout.positions;
        tree[0].children.clear();
        for (std::size_t i = 0; i < layout.positions.size(); ++i)
        {
            tree[0].children.push_back(static_cast<std::uint32_t>(i + 1));
            tree.push_back(BlendNodeDesc{.clip = static_cast<std::int32_t>(i)});
        }
        TreeRun ring(tree);
        const std::vector<float> weights = ring.ChildWeights(layout.input.x, layout.input.y);
        for (std::size_t i = 0; i < layout.weights.size(); ++i)
            EXPECT_NEAR(weights[i], layout.weights[i], 1e-6f)
                << layout.input.x << "," << layout.input.y << " child " << i;
    }
}

TEST(AnimatorRuntime, ATreeCountsTheLeavesThatCanPlayAtOnceAndLeavesKeepTheirMirror)
{
    // A 1D node lets two neighbours play; a 2D node all its children.
    std::vector<BlendNodeDesc> line = Blend1D({0, 1, 2});
    line[2].mirror = true;
    TreeRun oneD(line);
    EXPECT_EQ(CountActiveLeaves(*oneD.tree), 2u);
    oneD.Weights(1.5f);
    ASSERT_EQ(oneD.output->m_Leaves[0].m_ID, 1);
    EXPECT_TRUE(oneD.output->m_Leaves[0].m_Mirror);
    EXPECT_FALSE(oneD.output->m_Leaves[1].m_Mirror);

    std::vector<BlendNodeDesc> nested(6);
    nested[0] = {.parameterX = "Speed", .children = {1, 2}, .thresholds = {0, 1}};
    nested[1] = {.clip = 0};
    nested[2] = {.type = kBlendFreeformCartesian2D,
                 .parameterX = "Speed",
                 .parameterY = "Turn",
                 .children = {3, 4, 5},
                 .positions = {{0, 0}, {1, 0}, {0, 1}}};
    nested[3] = {.clip = 1};
    nested[4] = {.clip = 2};
    nested[5] = {.clip = 3};
    EXPECT_EQ(CountActiveLeaves(*TreeRun(nested).tree), 4u);
}

TEST(AnimatorRuntime, LeavesWithoutWeightAreLeftOutAndATreeWithoutOutputLastsOneSecond)
{
    // A tree of no node plays nothing; an output holds as many empty leaves as asked for.
    memory::ChainedAllocator allocator(1 << 12);
    const BlendTreeConstant empty{};
    EXPECT_EQ(CountActiveLeaves(empty), 0u);
    BlendTreeOutput* emptyOutput = NewBlendTreeOutput(3, allocator);
    ASSERT_NE(emptyOutput, nullptr);
    ASSERT_EQ(emptyOutput->m_MaxLeafCount, 3u);
    EXPECT_EQ(emptyOutput->m_Leaves[2].m_Weight, 0.0f);
    BlendTreeWorkspace* emptyWorkspace = NewBlendTreeWorkspace(0, allocator);
    const BlendTreeValues noValues{};
    EXPECT_EQ(EvaluateBlendTree(empty, noValues, *emptyOutput, *emptyWorkspace), 0u);
    EXPECT_EQ(emptyOutput->m_Leaves[2].m_ID, -1);
    EXPECT_EQ(emptyOutput->m_Duration, 1.0f);

    // A second child at the origin of a simple directional node gives every child the weight 0.
    std::vector<BlendNodeDesc> nodes(3);
    nodes[0] = {.type = kBlendSimpleDirectional2D,
                .parameterX = "Speed",
                .parameterY = "Turn",
                .children = {1, 2},
                .positions = {{0, 0}, {0, 0}}};
    nodes[1] = {.clip = 0, .timeScale = 2.0f};
    nodes[2] = {.clip = 1, .timeScale = 3.0f};
    TreeRun run(nodes);
    run.Weights(1.0f, 0.0f);
    EXPECT_EQ(EvaluateBlendTree(*run.tree, *run.values, *run.output, *run.workspace), 0u);
    EXPECT_EQ(run.output->m_Leaves[0].m_ID, -1);
    EXPECT_EQ(run.output->m_Duration, 1.0f);
}

TEST(AnimatorRuntime, SimpleDirectionalWeightsSolveForTheNeighboursOnEachSideAndGiveTheCentreTheRest)
{
    std::vector<BlendNodeDesc> nodes(1);
    nodes[0].type = kBlendSimpleDirectional2D;
    nodes[0].parameterX = "Speed";
    nodes[0].parameterY = "Turn";
    struct Case
    {
        std::vector<float2> positions;
        float2 input;
        std::vector<float> weights;
    };
    const std::vector<float2> ring = {{0, 0}, {2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    const Case cases[] = {
        {ring, {0.5f, 0.5f}, {0.5f, 0.25f, 0.25f, 0, 0}},
        {ring, {1.0f, 0.0f}, {0.5f, 0.5f, 0, 0, 0}},
        // Beyond the ring the two neighbours share the whole weight.
        {ring, {4.0f, 4.0f}, {0, 0.5f, 0.5f, 0, 0}},
        // Opposite a quarter of children the centre takes it all, however near it is.
        {{{0, 0}, {1, 0}, {0, 1}}, {-1.0f, -1.0f}, {1, 0, 0}},
        {{{0, 0}, {1, 0}, {0, 1}}, {-0.25f, -0.25f}, {1, 0, 0}},
        // Without a centre child what the neighbours leave is shared by all.
        {{{2, 0}, {0, 2}, {-2, 0}, {0, -2}}, {0.5f, 0.5f}, {0.375f, 0.375f, 0.125f, 0.125f}},
        // A neighbour more than a quarter turn away still takes its share.
        {{{0, 0}, {1, 2}, {-2, -1}}, {0.0f, 0.5f}, {0.5f, 1.0f / 3.0f, 1.0f / 6.0f}},
        // At the origin the centre child, wherever it is in the list, takes it all; a lone child always does.
        {{{2, 0}, {0, 0}, {0, 2}}, {0.0f, 0.0f}, {0, 1, 0}},
        {{{0, 2}}, {0.5f, -0.5f}, {1}},
    };
    for (const Case& c : cases)
    {
        std::vector<BlendNodeDesc> tree(1, nodes[0]);
        tree[0].positions = c.positions;
        for (std::size_t i = 0; i < c.positions.size(); ++i)
        {
            tree[0].children.push_back(static_cast<std::uint32_t>(i + 1));
            tree.push_back(BlendNodeDesc{.clip = static_cast<std::int32_t>(i)});
        }
        TreeRun run(tree);
        const std::vector<float> weights = run.Weights(c.input.x, c.input.y);
        // Neighbours that the centre outweighs get no weight, rather than a negative one.
        const std::vector<float> own = run.ChildWeights(c.input.x, c.input.y);
        ASSERT_EQ(weights.size(), c.weights.size());
        for (std::size_t i = 0; i < weights.size(); ++i)
        {
            EXPECT_NEAR(weights[i], c.weights[i], 1e-5f) << c.input.x << "," << c.input.y << " child " << i;
            EXPECT_NEAR(own[i], c.weights[i], 1e-5f) << c.input.x << "," << c.input.y << " child " << i;
        }
    }
}

TEST(AnimatorRuntime, ANestedTreeScalesItsChildrenByItsOwnWeightAndReversedLeavesCountTheirLength)
{
    std::vector<BlendNodeDesc> nodes(5);
    nodes[0] = {.parameterX = "Speed", .children = {1, 2}, .thresholds = {0, 1}};
    nodes[1] = {.clip = 0, .timeScale = -2.0f};
    nodes[2] = {.parameterX = "Turn", .children = {3, 4}, .thresholds = {0, 1}};
    nodes[3] = {.clip = 1};
    nodes[4] = {.clip = 2, .timeScale = 3.0f};
    TreeRun run(nodes);
    const std::vector<float> weights = run.Weights(0.5f, 0.5f, 3);
    EXPECT_NEAR(weights[0], 0.5f, 1e-6f);
    EXPECT_NEAR(weights[1], 0.25f, 1e-6f);
    EXPECT_NEAR(weights[2], 0.25f, 1e-6f);
    EXPECT_NEAR(run.output->m_Duration, 2.0f * 0.5f + 0.25f + 3.0f * 0.25f, 1e-6f);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(run.output->m_Leaves[i].m_Reverse, run.output->m_Leaves[i].m_ID == 0) << i;
}

TEST(AnimatorRuntime, StreamedAndDenseClipsFollowTheirCurvesForwardsBackwardsAndAtTheStart)
{
    ClipDesc desc;
    desc.curves.push_back(
        {.path = "A", .attribute = "PositionX", .curve = Keys({{0, 0, 0, 2}, {0.5f, 1, 0, 0}, {1, 0.25f, -1, -1}})});
    desc.curves.push_back({.path = "", .attribute = "Speed", .curve = Keys({{0, 3, 0, 0}, {1, 5, 2, 2}})});
    desc.sampleRate = 1000.0f;
    for (const ClipEncoding encoding : {ClipEncoding::Streamed, ClipEncoding::Dense})
    {
        desc.encoding = encoding;
        memory::ChainedAllocator allocator(1 << 16);
        const ClipMuscleConstant* constant = BuildClipMuscleConstant(allocator, desc);
        ASSERT_NE(constant, nullptr);
        const Clip& clip = *constant->m_Clip;
        ClipMemory* memory = NewClipMemory(clip, allocator);
        ValueArray* values = CreateValueArray(clip.m_Binding.Get(), allocator);
        const float tolerance = encoding == ClipEncoding::Streamed ? 1e-5f : 2e-3f;
        for (const float t : {0.0f, 0.1f, 0.2f, 0.05f, 0.5f, 0.5f, 0.9f, 1.0f, 0.3f})
        {
            SampleClip(clip, t, *memory, *values);
            EXPECT_NEAR(values->m_FloatValues[0], desc.curves[0].curve.Evaluate(t), tolerance) << t;
            EXPECT_NEAR(values->m_FloatValues[1], desc.curves[1].curve.Evaluate(t), tolerance) << t;
            EXPECT_NEAR(SampleClipCurve(clip, t, *memory, 0), desc.curves[0].curve.Evaluate(t), tolerance) << t;
        }
    }
}

TEST(AnimatorRuntime, DenseFramesInterpolateAndExtendLinearlyBeforeTheFirst)
{
    float samples[3] = {0.0f, 10.0f, 30.0f};
    DenseClip dense;
    dense.m_FrameCount = 3;
    dense.m_CurveCount = 1;
    dense.m_SampleRate = 10.0f;
    dense.m_SampleArraySize = 3;
    dense.m_SampleArray.Set(samples);
    const struct
    {
        float time;
        float a;
        float b;
        float fraction;
    } cases[] = {{0.15f, 10, 30, 0.5f}, {5.0f, 30, 30, 0.0f}, {-0.05f, 0, 10, -0.5f}, {-0.2f, 0, 0, 0.0f}};
    for (const auto& c : cases)
    {
        const DenseFrames frames = DenseFramePair(dense, c.time);
        EXPECT_EQ(frames.a[0], c.a) << c.time;
        EXPECT_EQ(frames.b[0], c.b) << c.time;
        EXPECT_NEAR(frames.fraction, c.fraction, 1e-5f) << c.time;
    }

    // Two curves from a begin time of 1: rows as wide as the curves, no more values than asked for, and a curve the
    // clip does not have reads 0.
    float rows[6] = {0, 100, 10, 110, 30, 130};
    DenseClip twoCurves;
    twoCurves.m_FrameCount = 3;
    twoCurves.m_CurveCount = 2;
    twoCurves.m_SampleRate = 10.0f;
    twoCurves.m_BeginTime = 1.0f;
    twoCurves.m_SampleArraySize = 6;
    twoCurves.m_SampleArray.Set(rows);
    float values[3] = {-1, -1, -1};
    EvaluateDenseClip(twoCurves, 1.15f, values, 3);
    EXPECT_NEAR(values[0], 20.0f, 1e-3f);
    EXPECT_NEAR(values[1], 120.0f, 1e-3f);
    EXPECT_EQ(values[2], -1.0f);
    float one[2] = {-1, -1};
    EvaluateDenseClip(twoCurves, 1.15f, one, 1);
    EXPECT_NEAR(one[0], 20.0f, 1e-3f);
    EXPECT_EQ(one[1], -1.0f);
    EXPECT_NEAR(EvaluateDenseCurve(twoCurves, 1.15f, 1), 120.0f, 1e-3f);
    EXPECT_EQ(EvaluateDenseCurve(twoCurves, 1.15f, 2), 0.0f);
}

// A stream written by hand: curve 0 keyed at -1 as a cubic and at 0.5 as a constant 10, curve 1 keyed only at -1 (its
// key written first), and a frame at 2 that ends the stream.
class HandWrittenStream
{
public:
    HandWrittenStream()
    {
        Frame(-1.0f, {{1, 0, 0, 0, 7}, {0, 1, 2, 3, 4}});
        Frame(0.5f, {{0, 0, 0, 0, 10}});
        Frame(2.0f, {{0, 0, 0, 0, 10}, {1, 0, 0, 0, 7}});
        clip.dataSize = count;
        // Kept beside the clip: an offset pointer reaches only so far.
        clip.data.Set(words.data());
        clip.curveCount = 2;
        NewStreamedClipCache(cache, 2, allocator);
        // Right after the cache's keys: a read past them finds these.
        float* guard = memory::ConstructArray<float>(allocator, 8, 4);
        std::fill_n(guard, 8, 99.0f);
    }

    StreamedClip clip;
    StreamedClipCache cache;

private:
    // Keys as {curve, c0, c1, c2, c3}: the value is c3 + d (c2 + d (c1 + d c0)), d the time since the frame's.
    void Frame(float time, const std::vector<std::array<float, 5>>& keys)
    {
        words.at(count++) = std::bit_cast<std::uint32_t>(time);
        words.at(count++) = static_cast<std::uint32_t>(keys.size());
        for (const std::array<float, 5>& key : keys)
        {
            words.at(count++) = static_cast<std::uint32_t>(key[0]);
            for (int c = 1; c < 5; ++c)
                words.at(count++) = std::bit_cast<std::uint32_t>(key[c]);
        }
    }

    std::array<std::uint32_t, 31> words{};
    std::uint32_t count = 0;
    memory::ChainedAllocator allocator{1 << 12};
};

TEST(AnimatorRuntime, AStreamIsReadForwardsFrameByFrameAndAgainFromItsStartWhenTimeGoesBack)
{
    HandWrittenStream stream;
    const std::uint32_t firstFrameWords = 2 + 2 * 5;
    const std::uint32_t twoFramesWords = firstFrameWords + 2 + 5;
    // At 0.5 the frame that starts there is not read yet: curve 0 is still on its cubic.
    const struct
    {
        float time;
        float curve0;
        float curve1;
        std::uint32_t position;
    } cases[] = {
        {-0.5f, 6.125f, 7, firstFrameWords}, {0.5f, 16.375f, 7, firstFrameWords}, {1.0f, 10, 7, twoFramesWords},
        {-0.5f, 6.125f, 7, firstFrameWords}, {-0.5f, 6.125f, 7, firstFrameWords},
    };
    for (const auto& c : cases)
    {
        float values[3] = {-1, -1, -1};
        EvaluateStreamedClip(stream.clip, stream.cache, c.time, values, 3);
        EXPECT_FLOAT_EQ(values[0], c.curve0) << c.time;
        EXPECT_FLOAT_EQ(values[1], c.curve1) << c.time;
        EXPECT_EQ(values[2], -1.0f) << "past the clip's curves, at " << c.time;
        EXPECT_EQ(stream.cache.m_Position, c.position) << c.time;
        EXPECT_FLOAT_EQ(EvaluateStreamedCurve(stream.clip, stream.cache, c.time, 1), c.curve1) << c.time;
    }
    // No more values than the output holds, and a curve the clip does not have reads 0.
    float one[2] = {-1, -1};
    EvaluateStreamedClip(stream.clip, stream.cache, 1.0f, one, 1);
    EXPECT_FLOAT_EQ(one[0], 10.0f);
    EXPECT_EQ(one[1], -1.0f);
    EXPECT_EQ(EvaluateStreamedCurve(stream.clip, stream.cache, 1.0f, 2), 0.0f);
}

TEST(AnimatorRuntime, WeightedPoseSumsKeepAnIdentityResidueAndAddOppositeSignRotations)
{
    memory::ChainedAllocator allocator(1 << 14);
    Skeleton skeleton;
    skeleton.m_Count = 1;
    SkeletonPose* a = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* b = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* out = NewSkeletonPose(&skeleton, allocator);
    const float s = std::sqrt(0.5f);
    a->m_X[0].t = {4, 0, 0, 0};
    a->m_X[0].q = {0, s, 0, s};
    b->m_X[0].q = {0, -s, 0, -s};
    SkeletonPose* poses[] = {a, b};
    const float quarter[] = {0.25f};
    PoseWeightedSum(*out, poses, quarter, 1);
    EXPECT_NEAR(out->m_X[0].t.x, 1.0f, 1e-6f);
    const float4 residue = Normalize4({0, 0.25f * s, 0, 0.25f * s + 0.75f});
    EXPECT_NEAR(out->m_X[0].q.y, residue.y, 1e-6f);
    const float halves[] = {0.5f, 0.5f};
    PoseWeightedSum(*out, poses, halves, 2);
    EXPECT_NEAR(std::fabs(out->m_X[0].q.y), s, 1e-5f);
    PoseWeightedSum(*out, poses, halves, 0);
    EXPECT_EQ(out->m_X[0].q.w, 1.0f);
}

TEST(AnimatorRuntime, ConstantsWithIndicesOutsideTheirArraysAreRefusedWhereTheyAreMade)
{
    memory::ChainedAllocator allocator(1 << 16);
    AvatarDesc avatar;
    avatar.nodes = {{.path = "", .parent = -1}, {.path = "A", .parent = 0}, {.path = "A/B", .parent = 3}};
    EXPECT_EQ(BuildAvatarConstant(allocator, avatar), nullptr);
    avatar.nodes[2].parent = 1;
    avatar.rootMotionNode = 7;
    EXPECT_EQ(BuildAvatarConstant(allocator, avatar), nullptr);
    avatar.rootMotionNode = -1;
    EXPECT_NE(BuildAvatarConstant(allocator, avatar), nullptr);

    auto controller = [] {
        ControllerDesc desc;
        desc.parameters = {{.name = "Go", .type = kBoolType}};
        StateDesc idle;
        idle.transitions = {{.destination = 1, .conditions = {{.mode = kConditionIf, .parameter = "Go"}}}};
        desc.stateMachines = {{.states = {idle, StateDesc{}}}};
        desc.layers = {LayerDesc{}};
        return desc;
    };
    EXPECT_NE(BuildControllerConstant(allocator, controller()), nullptr);
    ControllerDesc badDestination = controller();
    badDestination.stateMachines[0].states[0].transitions[0].destination = 2;
    EXPECT_EQ(BuildControllerConstant(allocator, badDestination), nullptr);
    ControllerDesc badMachine = controller();
    badMachine.layers[0].stateMachine = 1;
    EXPECT_EQ(BuildControllerConstant(allocator, badMachine), nullptr);
    ControllerDesc badDefault = controller();
    badDefault.stateMachines[0].defaultState = 9;
    EXPECT_EQ(BuildControllerConstant(allocator, badDefault), nullptr);
    ControllerDesc badChild = controller();
    badChild.stateMachines[0].states[1].motions = {Blend1D({0, 1})};
    badChild.stateMachines[0].states[1].motions[0][0].children[1] = 9;
    EXPECT_EQ(BuildControllerConstant(allocator, badChild), nullptr);
    // More children than the tree has nodes (one child named again and again) would write past the child weights;
    // a node of an unknown kind would blend by weights nobody computed.
    ControllerDesc crowded = controller();
    crowded.stateMachines[0].states[1].motions = {Blend1D({0, 1})};
    crowded.stateMachines[0].states[1].motions[0][0].children = {1, 1, 2, 2};
    crowded.stateMachines[0].states[1].motions[0][0].thresholds = {0, 1, 2, 3};
    EXPECT_EQ(BuildControllerConstant(allocator, crowded), nullptr);
    ControllerDesc unknownKind = controller();
    unknownKind.stateMachines[0].states[1].motions = {Blend1D({0, 1})};
    unknownKind.stateMachines[0].states[1].motions[0][0].type = 7;
    EXPECT_EQ(BuildControllerConstant(allocator, unknownKind), nullptr);

    ClipDesc clipDesc;
    clipDesc.curves.push_back({.path = "A", .attribute = "PositionX", .curve = Keys({{0, 0, 1, 1}, {1, 1, 1, 1}})});
    ClipMuscleConstant* clip = BuildClipMuscleConstant(allocator, clipDesc);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(ValidateClipMuscleConstant(*clip));
    // A key that names a curve the clip does not have, a key count past the end, a slot past the curves.
    std::uint32_t* words = clip->m_Clip->m_StreamedClip.data.Get();
    const std::uint32_t curve = words[2];
    words[2] = 5;
    EXPECT_FALSE(ValidateClipMuscleConstant(*clip));
    words[2] = curve;
    const std::uint32_t keys = words[1];
    words[1] = 1000;
    EXPECT_FALSE(ValidateClipMuscleConstant(*clip));
    words[1] = keys;
    clip->m_IndexArray[kMotionSlot] = 3;
    EXPECT_FALSE(ValidateClipMuscleConstant(*clip));
    clip->m_IndexArray[kMotionSlot] = -1;
    // A stream whose first frame is not before the start time would be sampled from an empty cache.
    clip->m_StartTime = -std::numeric_limits<float>::max();
    EXPECT_FALSE(ValidateClipMuscleConstant(*clip));
}

TEST(AnimatorRuntime, PoseLayersBlendScalesByPowersAndAChainIsRebuiltFromItsTop)
{
    memory::ChainedAllocator allocator(1 << 14);
    SkeletonNode nodes[3] = {{-1, -1}, {0, -1}, {1, -1}};
    std::uint32_t ids[3] = {5, 7, 7};
    Skeleton skeleton;
    skeleton.m_Count = 3;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(ids);
    EXPECT_EQ(FindSkeletonNode(skeleton, 5), 0);
    EXPECT_EQ(FindSkeletonNode(skeleton, 7), 1);
    EXPECT_EQ(FindSkeletonNode(skeleton, 9), -1);

    SkeletonPose* a = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* b = NewSkeletonPose(&skeleton, allocator);
    const std::uint32_t both = kNodeInLayerMask | kNodeAnimatedByLayer;
    const std::uint32_t flags[3] = {both, kNodeInLayerMask, both};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        a->m_X[i].s = {2, 2, 2, 1};
        b->m_X[i].t = {2, 0, 0, 0};
        b->m_X[i].s = {8, -8, 8, 1};
    }
    PoseLayerOverride(*a, *b, 0.0f, flags);
    EXPECT_EQ(a->m_X[0].s.x, 2.0f);
    PoseLayerOverride(*a, *b, 0.5f, flags);
    EXPECT_NEAR(a->m_X[0].t.x, 1.0f, 1e-6f);
    EXPECT_NEAR(a->m_X[0].s.x, 4.0f, 1e-5f);
    // The running scale keeps its own sign; the node without both layer bits is left alone.
    EXPECT_NEAR(a->m_X[0].s.y, 4.0f, 1e-5f);
    EXPECT_EQ(a->m_X[1].s.x, 2.0f);
    // A quarter of the way from 2 to 8 is 2^0.75 · 8^0.25 = 2^1.5 (from node 2's own 2, before the full weight).
    a->m_X[2].s = {2, 2, 2, 1};
    PoseLayerOverride(*a, *b, 0.25f, flags);
    EXPECT_NEAR(a->m_X[2].s.x, std::pow(2.0f, 1.5f), 1e-5f);
    PoseLayerOverride(*a, *b, 1.0f, flags);
    EXPECT_EQ(a->m_X[2].s.y, -8.0f);
    EXPECT_EQ(a->m_X[2].t.x, 2.0f);
    // Half way to a quarter turn stored with the opposite sign is still an eighth turn the short way.
    const float r = std::sqrt(0.5f);
    a->m_X[0].q = {0, 0, 0, 1};
    b->m_X[0].q = {0, -r, 0, -r};
    PoseLayerOverride(*a, *b, 0.5f, flags);
    const float4 eighth = Normalize4({0, 0.5f * r, 0, 0.5f + 0.5f * r});
    EXPECT_NEAR(std::fabs(a->m_X[0].q.y), eighth.y, 1e-6f);
    EXPECT_NEAR(std::fabs(a->m_X[0].q.w), eighth.w, 1e-6f);

    // Half an additive layer: half its translation, and a turn whose imaginary part is halved before normalising.
    SkeletonPose* base = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* turn = NewSkeletonPose(&skeleton, allocator);
    turn->m_X[0].t = {2, 0, 0, 0};
    turn->m_X[0].q = {0, std::sin(0.5f), 0, std::cos(0.5f)};
    // A layer of weight 0 adds nothing, not even the sign of its mirrored scale.
    turn->m_X[0].s = {-1, 1, 1, 1};
    PoseLayerAdditive(*base, *turn, 0.0f, flags);
    EXPECT_EQ(base->m_X[0].s.x, 1.0f);
    turn->m_X[0].s = {1, 1, 1, 1};
    PoseLayerAdditive(*base, *turn, 0.5f, flags);
    EXPECT_NEAR(base->m_X[0].t.x, 1.0f, 1e-6f);
    const float4 halved = Normalize4({0, 0.5f * std::sin(0.5f), 0, std::cos(0.5f)});
    EXPECT_NEAR(base->m_X[0].q.y, halved.y, 1e-6f);
    EXPECT_NEAR(base->m_X[0].q.w, halved.w, 1e-6f);
    // The layer moves a node in that node's own turned frame; a node without both layer bits is not moved.
    const float4 quarterZ{0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
    for (std::uint32_t i = 1; i < 3; ++i)
    {
        base->m_X[i].q = quarterZ;
        turn->m_X[i].t = {2, 0, 0, 0};
    }
    PoseLayerAdditive(*base, *turn, 0.5f, flags);
    EXPECT_NEAR(base->m_X[2].t.x, 0.0f, 1e-6f);
    EXPECT_NEAR(base->m_X[2].t.y, 1.0f, 1e-6f);
    EXPECT_EQ(base->m_X[1].t.x, 0.0f);
    EXPECT_EQ(base->m_X[1].t.y, 0.0f);

    // A copy between poses of different sizes copies their common part.
    Skeleton single;
    single.m_Count = 1;
    SkeletonPose* one = NewSkeletonPose(&single, allocator);
    // The pose made right behind it shows a copy that runs past the smaller pose.
    SkeletonPose* behind = NewSkeletonPose(&single, allocator);
    behind->m_X[0].t = {9, 0, 0, 0};
    one->m_X[0].t = {7, 0, 0, 0};
    PoseCopy(*one, *b);
    EXPECT_EQ(b->m_X[0].t.x, 7.0f);
    EXPECT_EQ(b->m_X[1].t.x, 2.0f);
    PoseCopy(*b, *one);
    EXPECT_EQ(one->m_X[0].t.x, 7.0f);
    EXPECT_EQ(behind->m_Count, 1u);
    EXPECT_EQ(behind->m_X[0].t.x, 9.0f);
    // A scatter puts source transform i at the destination's index i; the rest of the destination stays.
    SkeletonPose* scattered = NewSkeletonPose(&skeleton, allocator);
    scattered->m_X[1].t = {5, 0, 0, 0};
    b->m_X[1].t = {3, 0, 0, 0};
    const std::int32_t where[2] = {2, 0};
    PoseScatter(*b, *scattered, 2, where);
    EXPECT_EQ(scattered->m_X[2].t.x, 7.0f);
    EXPECT_EQ(scattered->m_X[0].t.x, 3.0f);
    EXPECT_EQ(scattered->m_X[1].t.x, 5.0f);

    // A chain up to the root is rebuilt from the root down, whatever the global pose held before.
    SkeletonPose* local = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* global = NewSkeletonPose(&skeleton, allocator);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        local->m_X[i].t = {1, 0, 0, 0};
        local->m_X[i].q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
        global->m_X[i].t = {100, 100, 100, 0};
    }
    PoseChainLocalToGlobal(skeleton, *local, *global, 2, 0);
    EXPECT_NEAR(global->m_X[2].t.x, 0.0f, 1e-5f);
    EXPECT_NEAR(global->m_X[2].t.y, 1.0f, 1e-5f);
    EXPECT_NEAR(global->m_X[1].t.x, 1.0f, 1e-5f);
    EXPECT_NEAR(global->m_X[1].t.y, 1.0f, 1e-5f);
    // Back to local from the globals gives the locals again.
    SkeletonPose* back = NewSkeletonPose(&skeleton, allocator);
    PoseChainGlobalToLocal(skeleton, *global, *back, 2, 0);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(back->m_X[i].t.x, 1.0f, 1e-5f) << i;
        EXPECT_NEAR(back->m_X[i].q.z, std::sqrt(0.5f), 1e-5f) << i;
    }

    // The rotation measure: the angle about a coordinate axis, more about others, the same for -d.
    const float k = std::sin(0.25f) / std::sqrt(14.0f);
    const float4 d{k, 2 * k, 3 * k, std::cos(0.25f)};
    EXPECT_NEAR(RotationMeasure(d), 0.505261f, 1e-5f);
    EXPECT_NEAR(RotationMeasure(-d), 0.505261f, 1e-5f);
    EXPECT_NEAR(RotationMeasure({0, std::sin(0.3f), 0, std::cos(0.3f)}), 0.6f, 1e-5f);
    EXPECT_NEAR(RotationMeasure({1, 0, 0, 0}), 3.14159265f, 1e-5f);
}

namespace
{
void ExpectNear4(float4 a, float4 b, float tolerance = 1e-5f)
{
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(a[lane], b[lane], tolerance) << lane;
}
// q and -q are one rotation.
void ExpectSameQuat(float4 a, float4 b)
{
    ExpectNear4(Dot4(a, b) < 0.0f ? -a : a, b);
}
} // namespace

// A scaled, turned parent carries its child's offset through its scale; relative poses undo that exactly.
TEST(AnimatorRuntime, TransformsComposeThroughTheParentsScaleAndRelativePosesUndoIt)
{
    const float r = std::sqrt(0.5f);
    const xform parent{.t = {1, 0, 0, 0}, .q = {0, 0, r, r}, .s = {2, 3, 4, 1}};
    const xform child{.t = {1, 1, 0, 0}, .q = {r, 0, 0, r}, .s = {0.5f, 2, 1, 1}};
    const xform composed = XformMul(parent, child);
    // A quarter turn about z takes (2, 3, 0) to (-3, 2, 0).
    ExpectNear4(composed.t, float4(-2, 2, 0, 0));
    ExpectNear4(composed.s, float4(1, 6, 4, 1));
    const xform back = XformInvMul(parent, composed);
    ExpectNear4(back.t, child.t);
    ExpectNear4(back.s, child.s);
    ExpectSameQuat(back.q, child.q);

    memory::ChainedAllocator allocator(1 << 12);
    Skeleton skeleton;
    skeleton.m_Count = 1;
    SkeletonPose* reference = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* pose = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* out = NewSkeletonPose(&skeleton, allocator);
    reference->m_X[0] = parent;
    pose->m_X[0] = composed;
    PoseRelative(*out, *pose, *reference);
    ExpectNear4(out->m_X[0].t, child.t);
    ExpectNear4(out->m_X[0].s, child.s);

    // A weighted sum's scale takes the sign of the last pose's lane.
    SkeletonPose* grown = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* flipped = NewSkeletonPose(&skeleton, allocator);
    grown->m_X[0].s = {4, 4, 4, 1};
    flipped->m_X[0].s = {-1, 1, -1, 1};
    SkeletonPose* poses[] = {grown, flipped};
    const float halves[] = {0.5f, 0.5f};
    PoseWeightedSum(*out, poses, halves, 2);
    ExpectNear4(out->m_X[0].s, float4(-2, 2, -2, 1));
}

// On the chain 0-1-2-3, each chain walk handles the nodes from its index up to its stop and no further; a stop that
// is not on the way lets the walk run to the root. Rotation walks leave translations alone.
TEST(AnimatorRuntime, ChainWalksStopAtTheirStopAndRotationWalksTouchOnlyRotations)
{
    SkeletonNode nodes[4] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}};
    Skeleton skeleton;
    skeleton.m_Count = 4;
    skeleton.m_Node.Set(nodes);
    memory::ChainedAllocator allocator(1 << 14);
    SkeletonPose* local = NewSkeletonPose(&skeleton, allocator);
    const float r = std::sqrt(0.5f);
    for (std::uint32_t i = 0; i < 4; ++i)
        local->m_X[i] = {.t = {1, 0, 0, 0}, .q = {0, 0, r, r}, .s = {1, 1, 1, 1}};
    const xform stale{.t = {50, 0, 0, 0}, .q = {1, 0, 0, 0}, .s = {1, 1, 1, 1}};

    struct Case
    {
        std::int32_t stop;
        bool rootRedone;
    };
    for (const Case c : {Case{1, false}, Case{0, true}, Case{7, true}})
    {
        SkeletonPose* global = NewSkeletonPose(&skeleton, allocator);
        for (std::uint32_t i = 0; i < 4; ++i)
            global->m_X[i] = stale;
        PoseChainLocalToGlobal(skeleton, *local, *global, 3, c.stop);
        EXPECT_EQ(global->m_X[0].t.x == 50.0f, !c.rootRedone) << c.stop;
        // Below a stale root at (50, 0, 0) turned half about x, or below the rebuilt one.
        const float4 node1 = c.rootRedone ? float4(1, 1, 0, 0) : float4(51, 0, 0, 0);
        ExpectNear4(global->m_X[1].t, node1);

        std::uint32_t flags[4] = {};
        MarkChain(skeleton, flags, 3, c.stop, 0x10);
        EXPECT_EQ(flags[0], c.rootRedone ? 0x10u : 0u) << c.stop;
        EXPECT_EQ(flags[1] & flags[2] & flags[3], 0x10u) << c.stop;
    }

    // Back to local from node 3 up to node 2: node 1 is left as it was.
    SkeletonPose* global = NewSkeletonPose(&skeleton, allocator);
    PoseLocalToGlobal(skeleton, *local, *global);
    SkeletonPose* back = NewSkeletonPose(&skeleton, allocator);
    back->m_X[1] = stale;
    PoseChainGlobalToLocal(skeleton, *global, *back, 3, 2);
    ExpectNear4(back->m_X[3].t, local->m_X[3].t);
    ExpectNear4(back->m_X[2].t, local->m_X[2].t);
    EXPECT_EQ(back->m_X[1].t.x, 50.0f);
    SkeletonPose* turns = NewSkeletonPose(&skeleton, allocator);
    turns->m_X[1] = stale;
    PoseChainRotationGlobalToLocal(skeleton, *global, *turns, 3, 2);
    ExpectSameQuat(turns->m_X[3].q, local->m_X[3].q);
    ExpectSameQuat(turns->m_X[2].q, local->m_X[2].q);
    EXPECT_EQ(turns->m_X[1].q.x, 1.0f);
    EXPECT_EQ(turns->m_X[3].t.x, 0.0f);

    // Rotations only, from the root down: node 3 is turned by four quarter turns about z and keeps its translation.
    SkeletonPose* rotations = NewSkeletonPose(&skeleton, allocator);
    PoseChainRotationLocalToGlobal(skeleton, *local, *rotations, 3, 0);
    ExpectSameQuat(rotations->m_X[3].q, float4(0, 0, 0, 1));
    ExpectSameQuat(rotations->m_X[1].q, float4(0, 0, 1, 0));
    EXPECT_EQ(rotations->m_X[3].t.x, 0.0f);
}

TEST(AnimatorRuntime, ExitTimesFireWhenTheTimeCrossesThemAndARunningTransitionYieldsOnlyToHigherPriority)
{
    // A leaves for B at exit time 0.8 (of any cycle) and for C at 2.5; any-state transitions 0 and 1 go to C and B
    // on Go; B's transitions 0 and 1 go to A and C on Now, its transition 2 to A on Back.
    ControllerDesc desc;
    desc.parameters = {
        {.name = "Go", .type = kBoolType}, {.name = "Back", .type = kBoolType}, {.name = "Now", .type = kBoolType}};
    const ConditionDesc go{.mode = kConditionIf, .parameter = "Go"};
    const ConditionDesc back{.mode = kConditionIf, .parameter = "Back"};
    const ConditionDesc now{.mode = kConditionIf, .parameter = "Now"};
    StateDesc a;
    a.motions = {{BlendNodeDesc{.clip = 0}}};
    a.transitions = {
        {.destination = 1, .duration = 1.0f, .conditions = {{.mode = kConditionExitTime, .exitTime = 0.8f}}},
        {.destination = 2, .duration = 1.0f, .conditions = {{.mode = kConditionExitTime, .exitTime = 2.5f}}}};
    StateDesc b = a;
    b.transitions = {{.destination = 0, .duration = 1.0f, .conditions = {now}},
                     {.destination = 2, .duration = 1.0f, .conditions = {now}},
                     {.destination = 0, .duration = 8.0f, .conditions = {back}}};
    StateDesc c = a;
    c.transitions = {};
    desc.stateMachines = {{.states = {a, b, c},
                           .anyStateTransitions = {{.destination = 2, .duration = 4.0f, .conditions = {go}},
                                                   {.destination = 1, .duration = 4.0f, .conditions = {go}}}}};
    desc.layers = {LayerDesc{}};

    // A machine starts in its default state.
    {
        ControllerDesc other = desc;
        other.stateMachines[0].defaultState = 2;
        MachineRun run(other);
        EXPECT_EQ(run.memory->m_CurrentStateIndex, 2u);
    }
    // Exit time 0.8 across a wrap: from 1.7 to 2.1.
    {
        MachineRun run(desc);
        run.State(0).m_PreviousTime = 1.7f;
        run.Step(0.4f);
        EXPECT_TRUE(run.memory->m_InTransition);
        EXPECT_EQ(run.memory->m_TransitionId, 0u);
        EXPECT_EQ(run.memory->m_NextStateIndex, 1u);
        EXPECT_EQ(run.output->m_TransitionWeight, 0.0f);
    }
    // Exit time 2.5 fires on the frame that reaches it, not on the next one.
    {
        MachineRun run(desc);
        run.State(0).m_PreviousTime = 2.375f;
        run.Step(0.125f);
        EXPECT_EQ(run.memory->m_TransitionId, 1u);
        EXPECT_EQ(run.memory->m_NextStateIndex, 2u);
        MachineRun later(desc);
        later.State(0).m_PreviousTime = 2.5f;
        later.Step(0.125f);
        EXPECT_FALSE(later.memory->m_InTransition);
    }
    // Two any-state transitions fire and the first wins; while it runs neither the other nor A's exit time takes
    // over, and it advances by the frame over its duration.
    {
        MachineRun run(desc);
        run.Set("Go", true);
        run.Step(0.0f);
        EXPECT_EQ(run.memory->m_TransitionId, 20000u);
        EXPECT_EQ(run.memory->m_NextStateIndex, 2u);
        EXPECT_FALSE(IsCurrentTransitionAtomic(*run.machine, *run.memory));
        run.State(0).m_PreviousTime = 0.7f;
        run.Step(1.0f);
        EXPECT_EQ(run.memory->m_TransitionId, kAnyStateTransitionBase);
        EXPECT_NEAR(run.memory->m_TransitionTime, 0.25f, 1e-6f);
        EXPECT_NEAR(run.output->m_TransitionWeight, 0.25f, 1e-6f);
    }
    // While B's transition 2 runs, its transition 0 may take over, and then any-state transition 0; each one that
    // takes over advances on its first frame.
    {
        MachineRun run(desc);
        run.memory->m_CurrentStateIndex = 1;
        run.Set("Back", true);
        run.Step(0.0f);
        EXPECT_EQ(run.memory->m_TransitionId, 2u);
        // Its own condition still holds, but a running transition is not taken over by itself.
        run.Step(0.5f);
        EXPECT_EQ(run.memory->m_TransitionId, 2u);
        EXPECT_FALSE(run.memory->m_InInterruptedTransition);
        EXPECT_NEAR(run.memory->m_TransitionTime, 0.5f / 8.0f, 1e-6f);
        run.Set("Now", true);
        run.Step(0.5f);
        EXPECT_EQ(run.memory->m_TransitionId, 0u);
        EXPECT_TRUE(run.memory->m_InInterruptedTransition);
        EXPECT_NEAR(run.memory->m_TransitionTime, 0.5f, 1e-6f);
        run.Set("Go", true);
        run.Step(0.25f);
        EXPECT_EQ(run.memory->m_TransitionId, kAnyStateTransitionBase);
        EXPECT_NEAR(run.memory->m_TransitionTime, 0.25f / 4.0f, 1e-6f);
        // It ends in C, and the machine is no longer in an interrupted transition.
        run.Set("Go", false);
        run.Set("Now", false);
        run.Set("Back", false);
        run.Step(4.0f);
        EXPECT_FALSE(run.memory->m_InTransition);
        EXPECT_FALSE(run.memory->m_InInterruptedTransition);
        EXPECT_EQ(run.memory->m_CurrentStateIndex, 2u);
    }
}

// An exit time fires on the frame whose time passes it within the cycle, whether the frame crosses the cycle's end
// or not; an exit time of 1 is the end of any cycle.
TEST(AnimatorRuntime, AnExitTimeWithinTheCycleFiresOnEitherSideOfTheWrap)
{
    struct Case
    {
        float exitTime;
        float previousTime;
        float deltaTime;
        bool fires;
    };
    const Case cases[] = {
        {0.05f, 1.7f, 0.4f, true}, {0.8f, 1.7f, 0.4f, true},   {0.75f, 1.8f, 0.2f, false}, {1.0f, 1.9f, 0.2f, true},
        {0.4f, 0.3f, 0.2f, true},  {0.4f, 0.45f, 0.2f, false}, {0.4f, 0.2f, 0.1f, false},
    };
    for (const Case& c : cases)
    {
        ControllerDesc desc;
        StateDesc a;
        a.motions = {{BlendNodeDesc{.clip = 0}}};
        StateDesc b = a;
        a.transitions = {
            {.destination = 1, .duration = 1.0f, .conditions = {{.mode = kConditionExitTime, .exitTime = c.exitTime}}}};
        desc.stateMachines = {{.states = {a, b}}};
        desc.layers = {LayerDesc{}};
        MachineRun run(desc);
        run.State(0).m_PreviousTime = c.previousTime;
        run.Step(c.deltaTime);
        EXPECT_EQ(run.memory->m_InTransition, c.fires) << c.exitTime << " from " << c.previousTime;
    }
}

TEST(AnimatorRuntime, ConditionsCompareTheirParameterByModeAndAllMustHold)
{
    const ConditionDesc ifOn{.mode = kConditionIf, .parameter = "On"};
    const ConditionDesc ifNotOn{.mode = kConditionIfNot, .parameter = "On"};
    const ConditionDesc moreThanOne{.mode = kConditionGreater, .parameter = "Speed", .threshold = 1.0f};
    const ConditionDesc lessThanOne{.mode = kConditionLess, .parameter = "Speed", .threshold = 1.0f};
    const ConditionDesc countAboveTwo{.mode = kConditionGreater, .parameter = "Count", .threshold = 2.0f};
    const ConditionDesc countIsThree{.mode = kConditionEquals, .parameter = "Count", .threshold = 3.0f};
    const ConditionDesc countNotThree{.mode = kConditionNotEqual, .parameter = "Count", .threshold = 3.0f};
    struct Case
    {
        std::vector<ConditionDesc> conditions;
        bool on;
        float speed;
        std::int32_t count;
        bool fires;
    };
    const Case cases[] = {
        {{ifOn}, true, 0, 0, true},
        {{ifOn}, false, 0, 0, false},
        {{ifNotOn}, false, 0, 0, true},
        {{ifNotOn}, true, 0, 0, false},
        {{moreThanOne}, false, 1.5f, 0, true},
        {{moreThanOne}, false, 1.0f, 0, false},
        {{lessThanOne}, false, 0.5f, 0, true},
        {{lessThanOne}, false, 1.0f, 0, false},
        {{countAboveTwo}, false, 0, 3, true},
        {{countAboveTwo}, false, 0, 2, false},
        {{countIsThree}, false, 0, 3, true},
        {{countIsThree}, false, 0, 2, false},
        {{countNotThree}, false, 0, 2, true},
        {{countNotThree}, false, 0, 3, false},
        {{{.mode = kConditionIf, .parameter = "Missing"}}, true, 0, 0, false},
        {{ifOn, moreThanOne}, true, 0.5f, 0, false},
        {{ifOn, moreThanOne}, true, 1.5f, 0, true},
        {{moreThanOne, ifOn}, true, 0.5f, 0, false},
        {{{.mode = kConditionGreater, .parameter = "On", .threshold = -1.0f}}, true, 0, 0, false},
        {{}, true, 1.5f, 3, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        ControllerDesc desc;
        desc.parameters = {{.name = "On", .type = kBoolType},
                           {.name = "Speed", .type = kFloatType},
                           {.name = "Count", .type = kIntType}};
        StateDesc a;
        a.motions = {{BlendNodeDesc{.clip = 0}}};
        StateDesc b = a;
        a.transitions = {{.destination = 1, .duration = 1.0f, .conditions = c.conditions}};
        desc.stateMachines = {{.states = {a, b}}};
        desc.layers = {LayerDesc{}};
        MachineRun run(desc);
        const ValueArrayConstant& names = *run.controller->m_Values;
        auto slot = [&](const char* name) {
            return names.m_ValueArray[static_cast<std::uint32_t>(FindValueIndex(&names, Crc32(name)))].m_Index;
        };
        run.values->m_BoolValues[slot("On")] = c.on;
        run.values->m_FloatValues[slot("Speed")] = c.speed;
        run.values->m_IntValues[slot("Count")] = c.count;
        run.Step(0.1f);
        EXPECT_EQ(run.memory->m_InTransition, c.fires) << "case " << i;
    }
}

TEST(AnimatorRuntime, ARunningAnyStateTransitionIsNeitherRestartedNorTakenOverByTheStatesOwn)
{
    ControllerDesc desc;
    desc.parameters = {{.name = "Go", .type = kBoolType}};
    const ConditionDesc go{.mode = kConditionIf, .parameter = "Go"};
    StateDesc a;
    a.motions = {{BlendNodeDesc{.clip = 0}}};
    StateDesc b = a;
    StateDesc c = a;
    a.transitions = {{.destination = 2, .duration = 1.0f, .conditions = {go}}};
    desc.stateMachines = {
        {.states = {a, b, c}, .anyStateTransitions = {{.destination = 1, .duration = 4.0f, .conditions = {go}}}}};
    desc.layers = {LayerDesc{}};
    MachineRun run(desc);
    run.Set("Go", true);
    run.Step(0.0f);
    ASSERT_EQ(run.memory->m_TransitionId, kAnyStateTransitionBase);
    run.Step(1.0f);
    EXPECT_EQ(run.memory->m_TransitionId, kAnyStateTransitionBase);
    EXPECT_EQ(run.memory->m_NextStateIndex, 1u);
    EXPECT_FALSE(run.memory->m_InInterruptedTransition);
}

TEST(AnimatorRuntime, AStateAdvancesOverItsDurationAndListsItsMotionWithItsSpeedMirrorAndOffset)
{
    ControllerDesc desc;
    StateDesc backwards{.speed = -0.5f, .cycleOffset = 0.25f, .mirror = true};
    backwards.motions = {{BlendNodeDesc{.clip = 0, .timeScale = 2.0f, .cycleOffset = 0.5f}}};
    desc.stateMachines = {{.states = {backwards}}};
    desc.layers = {LayerDesc{}};
    MachineRun run(desc);
    run.State(0).m_PreviousTime = 0.5f;
    run.Step(1.0f);
    // A clip of two seconds at half speed lasts four: a second is a quarter of it.
    EXPECT_FLOAT_EQ(run.output->m_Current.m_Time, 0.75f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_PreviousTime, 0.5f);
    EXPECT_FLOAT_EQ(run.State(0).m_Duration, 4.0f);
    const MotionList& list = run.output->m_Current.m_MotionLists[0];
    ASSERT_EQ(list.m_Count, 1u);
    EXPECT_EQ(list.m_ClipIndices[0], 0);
    EXPECT_FLOAT_EQ(list.m_Weights[0], 1.0f);
    EXPECT_TRUE(list.m_Reverse[0]);
    EXPECT_TRUE(list.m_Mirror[0]);
    EXPECT_FLOAT_EQ(list.m_CycleOffsets[0], 0.75f);
    run.Step(1.0f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_Time, 1.0f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_PreviousTime, 0.75f);

    // A leaf whose clip is not in the state's table plays nothing.
    const_cast<LeafInfoConstant&>(run.machine->m_StateConstantArray[0]->m_LeafInfoArray[0]).m_Count = 0;
    run.Step(1.0f);
    EXPECT_EQ(list.m_Count, 0u);

    // At speed 0 a state with motion lasts forever: its time stands still.
    ControllerDesc held;
    StateDesc still{.speed = 0.0f};
    still.motions = {{BlendNodeDesc{.clip = 0}}};
    held.stateMachines = {{.states = {still}}};
    held.layers = {LayerDesc{}};
    MachineRun stopped(held);
    stopped.State(0).m_PreviousTime = 0.5f;
    stopped.Step(1.0f);
    EXPECT_FLOAT_EQ(stopped.output->m_Current.m_Time, 0.5f);
    EXPECT_TRUE(std::isinf(stopped.State(0).m_Duration));

    // A tree over two parameters gets each from the controller into its own slot.
    ControllerDesc planar;
    planar.parameters = {{.name = "Speed", .type = kFloatType}, {.name = "Turn", .type = kFloatType}};
    StateDesc grid;
    grid.motions = {Blend2D(kBlendFreeformCartesian2D, {{0, 0}, {1, 0}, {0, 1}, {1, 1}})};
    planar.stateMachines = {{.states = {grid}}};
    planar.layers = {LayerDesc{}};
    MachineRun steered(planar);
    steered.SetFloat("Speed", 1.0f);
    steered.SetFloat("Turn", 0.0f);
    steered.Step(0.1f);
    const MotionList& steeredList = steered.output->m_Current.m_MotionLists[0];
    ASSERT_EQ(steeredList.m_Count, 1u);
    EXPECT_EQ(steeredList.m_ClipIndices[0], 1);
}

TEST(AnimatorRuntime, AnAtomicTransitionHoldsAndMachinesWithNothingToPlayRunOnRawTimeAndDriveNothing)
{
    // Go takes a to b atomically; the state's earlier transition to c would otherwise interrupt it.
    ControllerDesc desc;
    desc.parameters = {{.name = "Go", .type = kBoolType}, {.name = "Now", .type = kBoolType}};
    StateDesc a;
    a.motions = {{BlendNodeDesc{.clip = 0}}};
    StateDesc b = a;
    StateDesc c = a;
    a.transitions = {{.destination = 2, .duration = 1.0f, .conditions = {{.mode = kConditionIf, .parameter = "Now"}}},
                     {.destination = 1,
                      .duration = 4.0f,
                      .atomic = true,
                      .conditions = {{.mode = kConditionIf, .parameter = "Go"}}}};
    desc.stateMachines = {{.states = {a, b, c},
                           .anyStateTransitions = {{.destination = 2,
                                                    .duration = 1.0f,
                                                    .atomic = true,
                                                    .conditions = {{.mode = kConditionIf, .parameter = "Now"}}}}}};
    desc.layers = {LayerDesc{}};
    MachineRun run(desc);
    run.Set("Go", true);
    run.Step(0.0f);
    ASSERT_EQ(run.memory->m_TransitionId, 1u);
    EXPECT_TRUE(IsCurrentTransitionAtomic(*run.machine, *run.memory));
    run.Set("Now", true);
    run.Step(0.25f);
    EXPECT_EQ(run.memory->m_TransitionId, 1u);
    EXPECT_EQ(run.memory->m_NextStateIndex, 1u);
    MachineRun anyState(desc);
    anyState.Set("Now", true);
    anyState.Step(0.0f);
    ASSERT_EQ(anyState.memory->m_TransitionId, kAnyStateTransitionBase);
    EXPECT_TRUE(IsCurrentTransitionAtomic(*anyState.machine, *anyState.memory));

    // A state that plays nothing has no duration: a second of play is a whole cycle, or the asked-for time.
    ControllerDesc empty;
    empty.stateMachines = {{.states = {StateDesc{}}}};
    empty.layers = {LayerDesc{}};
    MachineRun still(empty);
    still.memory->m_MotionSetAutoWeightArray[0] = 1.0f;
    still.Step(0.25f);
    EXPECT_FLOAT_EQ(still.output->m_Current.m_Time, 0.25f);
    EXPECT_EQ(still.memory->m_MotionSetAutoWeightArray[0], 0.0f);
    StateMachineInput input;
    input.m_DeltaTime = 0.25f;
    input.m_Values = still.values;
    input.m_MotionSetTimingWeights = still.timing;
    input.m_TargetTime = 0.9f;
    input.m_UseTargetTime = true;
    EvaluateStateMachine(*still.machine, input, *still.output, *still.memory, *still.workspace);
    EXPECT_FLOAT_EQ(still.output->m_Current.m_Time, 0.9f);
    EXPECT_FLOAT_EQ(still.output->m_Current.m_PreviousTime, 0.65f);

    // A state machine without states drives none of its motion sets.
    ControllerDesc none;
    none.stateMachines = {{}};
    none.layers = {LayerDesc{}};
    MachineRun stateless(none);
    stateless.memory->m_MotionSetAutoWeightArray[0] = 1.0f;
    stateless.Step(0.25f);
    EXPECT_EQ(stateless.memory->m_MotionSetAutoWeightArray[0], 0.0f);
}

TEST(AnimatorRuntime, AMotionSetAboveTakesOverTheStatesTimingByItsWeight)
{
    // Motion set 0 lasts 2 seconds, set 1 lasts 4 and drives the timing at half weight: 0.5 x 2 + 0.5 x 4.
    ControllerDesc desc;
    StateDesc state;
    state.motions = {{BlendNodeDesc{.clip = 0, .timeScale = 2.0f}}, {BlendNodeDesc{.clip = 1, .timeScale = 4.0f}}};
    desc.stateMachines = {{.states = {state}, .motionSetCount = 2}};
    desc.layers = {LayerDesc{}};
    MachineRun run(desc);
    float timing[2] = {1.0f, 0.5f};
    StateMachineInput input;
    input.m_DeltaTime = 0.3f;
    input.m_Values = run.values;
    input.m_MotionSetTimingWeights = timing;
    EvaluateStateMachine(*run.machine, input, *run.output, *run.memory, *run.workspace);
    EXPECT_FLOAT_EQ(run.State(0).m_Duration, 3.0f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_Time, 0.1f);

    // Sets of 2, 4 and 8 seconds, the upper two at half weight: 0.5 x 8 + 0.5 x 0.5 x 4 + 0.25 x 2.
    state.motions.push_back({BlendNodeDesc{.clip = 2, .timeScale = 8.0f}});
    desc.stateMachines = {{.states = {state}, .motionSetCount = 3}};
    MachineRun three(desc);
    float timing3[3] = {1.0f, 0.5f, 0.5f};
    input.m_Values = three.values;
    input.m_MotionSetTimingWeights = timing3;
    EvaluateStateMachine(*three.machine, input, *three.output, *three.memory, *three.workspace);
    EXPECT_FLOAT_EQ(three.State(0).m_Duration, 5.5f);
}

TEST(AnimatorRuntime, ATransitionStartsItsDestinationAtItsOffsetAndHandsOverAMotionSetsWeight)
{
    ControllerDesc desc;
    desc.parameters = {{.name = "Go", .type = kBoolType}};
    StateDesc moving;
    moving.motions = {{BlendNodeDesc{.clip = 0}}};
    StateDesc still;
    still.motions = {{}};
    const std::vector<ConditionDesc> go{{.mode = kConditionIf, .parameter = "Go"}};
    moving.transitions = {{.destination = 1, .duration = 1.0f, .offset = 0.3f, .conditions = go}};
    still.transitions = {{.destination = 0, .duration = 1.0f, .offset = 0.3f, .conditions = go}};
    desc.stateMachines = {{.states = {moving, still}}};
    desc.layers = {LayerDesc{}};
    // Towards a state without motion the set fades out with the transition; from one, it fades in.
    for (const auto& [from, weight] : {std::pair{0u, 0.75f}, {1u, 0.25f}})
    {
        MachineRun run(desc);
        run.memory->m_CurrentStateIndex = from;
        run.Set("Go", true);
        run.Step(0.0f);
        ASSERT_TRUE(run.memory->m_InTransition);
        EXPECT_FLOAT_EQ(run.output->m_Next.m_Time, 0.3f) << from;
        EXPECT_FLOAT_EQ(run.memory->m_TransitionOffset, 0.3f) << from;
        run.Set("Go", false);
        run.Step(0.25f);
        EXPECT_FLOAT_EQ(run.output->m_TransitionWeight, 0.25f) << from;
        EXPECT_FLOAT_EQ(run.memory->m_MotionSetAutoWeightArray[0], weight) << from;
        // A frame past the end hands the set over in full.
        run.Step(1.0f);
        EXPECT_FALSE(run.memory->m_InTransition) << from;
        EXPECT_FLOAT_EQ(run.memory->m_MotionSetAutoWeightArray[0], from == 0 ? 0.0f : 1.0f) << from;
    }
}

// A's transition to B on Go lasts a quarter of A's two seconds; B blends two clips by Speed, the second mirrored and
// backwards, and leaves for A on Back at once.
TEST(AnimatorRuntime, ATransitionEndsInItsDestinationWhichThenPlaysOnItsOwn)
{
    ControllerDesc desc;
    desc.parameters = {
        {.name = "Go", .type = kBoolType}, {.name = "Back", .type = kBoolType}, {.name = "Speed", .type = kFloatType}};
    StateDesc a;
    a.motions = {{BlendNodeDesc{.clip = 0, .timeScale = 2.0f}}};
    a.transitions = {{.destination = 1,
                      .duration = 0.25f,
                      .offset = 0.25f,
                      .conditions = {{.mode = kConditionIf, .parameter = "Go"}}}};
    StateDesc b{.footIK = true};
    std::vector<BlendNodeDesc> nodes = Blend1D({0.0f, 1.0f});
    nodes[2].mirror = true;
    nodes[2].timeScale = -1.0f;
    b.motions = {nodes};
    b.transitions = {{.destination = 0, .conditions = {{.mode = kConditionIf, .parameter = "Back"}}}};
    desc.stateMachines = {{.states = {a, b}}};
    desc.layers = {LayerDesc{}};
    MachineRun run(desc);
    run.SetFloat("Speed", 0.25f);
    run.Set("Go", true);
    run.Step(0.0f);
    ASSERT_TRUE(run.memory->m_InTransition);
    run.Set("Go", false);

    // A quarter of a second over a quarter of A's two-second clip: half the transition; another ends it exactly.
    run.Step(0.25f);
    EXPECT_FLOAT_EQ(run.memory->m_TransitionTime, 0.5f);
    EXPECT_FLOAT_EQ(run.output->m_TransitionWeight, 0.5f);
    run.Step(0.25f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_FALSE(run.memory->m_InInterruptedTransition);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 1u);
    EXPECT_EQ(run.memory->m_TransitionTime, 0.0f);
    EXPECT_EQ(run.memory->m_TransitionDuration, 0.0f);
    EXPECT_EQ(run.memory->m_TransitionOffset, 0.0f);
    EXPECT_EQ(run.output->m_TransitionWeight, 0.0f);
    EXPECT_EQ(run.memory->m_MotionSetAutoWeightArray[0], 1.0f);
    // The current block is B's: from its offset on by half its one-second blend, with its foot IK and its clips,
    // numbered after A's.
    EXPECT_FLOAT_EQ(run.output->m_Current.m_Time, 0.75f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_PreviousTime, 0.5f);
    EXPECT_TRUE(run.output->m_Current.m_FootIK);
    EXPECT_NE(run.output->m_Current.m_MotionLists, run.output->m_Next.m_MotionLists);
    const MotionList& list = run.output->m_Current.m_MotionLists[0];
    ASSERT_EQ(list.m_Count, 2u);
    EXPECT_EQ(list.m_ClipIndices[0], 1);
    EXPECT_EQ(list.m_ClipIndices[1], 2);
    EXPECT_FLOAT_EQ(list.m_Weights[0], 0.75f);
    EXPECT_FLOAT_EQ(list.m_Weights[1], 0.25f);
    EXPECT_FALSE(list.m_Reverse[0]);
    EXPECT_TRUE(list.m_Reverse[1]);
    EXPECT_FALSE(list.m_Mirror[0]);
    EXPECT_TRUE(list.m_Mirror[1]);

    // B plays on its own; the destination block is cleared and its transition weight stays 0.
    run.output->m_TransitionWeight = 0.5f;
    run.Step(0.5f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_Time, 1.25f);
    EXPECT_EQ(run.output->m_Next.m_MotionLists[0].m_Count, 0u);
    EXPECT_EQ(run.output->m_TransitionWeight, 0.0f);

    // A transition of no length starts at weight 0 and ends on the next frame.
    run.Set("Back", true);
    run.Step(0.0f);
    ASSERT_TRUE(run.memory->m_InTransition);
    EXPECT_EQ(run.output->m_TransitionWeight, 0.0f);
    run.Set("Back", false);
    run.Step(0.01f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 0u);
}

namespace
{
// A generic avatar of a root and one child, with the avatar records an Animator makes for it and a controller.
struct AvatarRun
{
    memory::ChainedAllocator allocator{1 << 18};
    const AvatarConstant* avatar = nullptr;
    const ControllerConstant* controller = nullptr;
    AvatarInput* input = nullptr;
    AvatarOutput* output = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarWorkspace* workspace = nullptr;
    ControllerMemory* controllerMemory = nullptr;

    explicit AvatarRun(const ControllerDesc& desc, std::int32_t rootMotionNode = -1)
    {
        AvatarDesc avatarDesc{.rootMotionNode = rootMotionNode};
        avatarDesc.nodes = {{.path = "", .parent = -1, .defaultPose = {.t = float4(5, 0, 0, 0)}},
                            {.path = "A", .parent = 0}};
        avatar = BuildAvatarConstant(allocator, avatarDesc);
        controller = BuildControllerConstant(allocator, desc);
        EXPECT_TRUE(avatar != nullptr && controller != nullptr);
        input = NewAvatarInput(*avatar, allocator);
        output = NewAvatarOutput(*avatar, allocator);
        memory = NewAvatarMemory(*avatar, allocator);
        workspace = NewAvatarWorkspace(*avatar, allocator);
        controllerMemory = NewControllerMemory(*controller, *avatar, allocator);
        memory->m_ControllerMemory.Set(controllerMemory);
        workspace->m_ControllerWorkspace = NewControllerWorkspace(*controller, *avatar, allocator);
    }

    void Set(const char* name, bool value)
    {
        const std::int32_t found = FindValueIndex(controller->m_Values.Get(), Crc32(name));
        ASSERT_GE(found, 0) << name;
        controllerMemory->m_Values
            ->m_BoolValues[controller->m_Values->m_ValueArray[static_cast<std::uint32_t>(found)].m_Index] = value;
    }

    const StateMachineOutput& MachineOutput(std::uint32_t i) const
    {
        return *workspace->m_ControllerWorkspace->m_StateMachineOutput[i];
    }
};

// Two state machines, one layer each; the first's Plain state leaves for Feet, which asks for foot IK, on Go.
ControllerDesc TwoMachines()
{
    ControllerDesc desc;
    desc.parameters = {{.name = "Go", .type = kBoolType}};
    StateDesc plain;
    plain.motions = {{}};
    plain.transitions = {
        {.destination = 1, .duration = 1.0f, .conditions = {{.mode = kConditionIf, .parameter = "Go"}}}};
    StateDesc feet = plain;
    feet.footIK = true;
    feet.transitions = {};
    StateDesc other;
    other.motions = {{}};
    desc.stateMachines = {{.states = {plain, feet}}, {.states = {other}}};
    desc.layers = {LayerDesc{}, LayerDesc{.stateMachine = 1}};
    return desc;
}
} // namespace

// Foot IK is asked for while either the current state or the destination of the running transition asks; the
// request of the last pass does not linger. A one-shot time reaches only the first state machine.
TEST(AvatarStepsTest, StateMachinesAskForFootIKThroughEitherStateAndOnlyTheFirstTakesTheOneShotTime)
{
    for (const bool go : {false, true})
    {
        AvatarRun run(TwoMachines());
        run.Set("Go", go);
        run.workspace->m_FootIK = true;
        run.input->m_DeltaTime = 0.1f;
        run.input->m_OneShot = true;
        run.input->m_Parameter = 0.4f;
        EvaluateStateMachines(*run.avatar, *run.input, *run.output, *run.memory, *run.workspace, run.controller);
        EXPECT_EQ(run.workspace->m_FootIK, go);
        EXPECT_FLOAT_EQ(run.MachineOutput(0).m_Current.m_Time, 0.4f);
        EXPECT_FLOAT_EQ(run.MachineOutput(1).m_Current.m_Time, 0.1f);
    }
}

// The avatar root moves by the root-motion delta where the avatar has a root-motion node; a generic avatar without
// one follows its animated root node, or takes the default pose's root on its first evaluation and then stays.
TEST(AvatarStepsTest, TheAvatarRootMovesByTheDeltaOrFollowsTheRootNodeOrItsDefaultPose)
{
    struct Case
    {
        const char* name;
        std::int32_t rootMotionNode;
        std::uint32_t rootChannels;
        bool firstEval;
        float4 expected;
    };
    const Case cases[] = {
        // At (3, 0, 0) turned a quarter about y, a step along x moves it along -z.
        {"root-motion node", 1, 0, false, float4(3, 0, -1, 0)},
        {"animated root", -1, kTranslationBits, false, float4(7, 0, 0, 0)},
        {"animated root rotation", -1, kRotationBits, true, float4(7, 0, 0, 0)},
        {"first evaluation", -1, 0, true, float4(5, 0, 0, 0)},
        {"later evaluation", -1, 0, false, float4(3, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        AvatarRun run(ControllerDesc{.layers = {}}, c.rootMotionNode);
        run.memory->m_AvatarX.t = float4(3, 0, 0, 0);
        run.memory->m_AvatarX.q = QuatAxisAngle(float4(0, 1, 0, 0), 1.5707963f);
        run.memory->m_FirstEval = c.firstEval;
        run.output->m_DX.t = float4(1, 0, 0, 0);
        run.output->m_SkeletonPose->m_X[0].t = float4(7, 0, 0, 0);
        run.workspace->m_NodeMasks[0] = c.rootChannels;
        UpdateAvatarX(*run.avatar, *run.input, *run.output, *run.memory, *run.workspace, run.controller);
        const float4 t = run.memory->m_AvatarX.t;
        EXPECT_NEAR(t.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(t.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(t.z, c.expected.z, 1e-5f) << c.name;
    }
}

namespace
{
// Three states, the third the default and the only one with a motion in motion set 1; two transitions of two and
// one conditions, and an any-state transition of three.
ControllerDesc ThreeStates()
{
    ControllerDesc desc;
    desc.parameters = {{.name = "Go", .type = kBoolType}};
    const ConditionDesc go{.mode = kConditionIf, .parameter = "Go"};
    StateDesc a;
    a.motions = {{BlendNodeDesc{.clip = 0}}, {}};
    a.transitions = {{.destination = 1, .conditions = {go, go}}, {.destination = 2, .conditions = {go}}};
    StateDesc b;
    b.motions = {{}, {}};
    StateDesc c;
    c.motions = {{BlendNodeDesc{.clip = 0}}, {BlendNodeDesc{.clip = 1}}};
    desc.stateMachines = {{.states = {a, b, c},
                           .anyStateTransitions = {{.destination = 0, .conditions = {go, go, go}}},
                           .defaultState = 2,
                           .motionSetCount = 2}};
    desc.layers = {LayerDesc{}, LayerDesc{.motionSet = 1}};
    return desc;
}
} // namespace

// A state machine's memory starts in its default state with one zeroed memory per state and zero weights; its
// workspace has a blend tree only where a state has a motion and knows each transition's condition count; its output
// lists hold the capacity asked for. Each gives back all it took, and a memory or workspace that cannot be made gives
// back what it had made.
TEST(AnimatorRuntime, StateMachineRecordsStartAsDescribedAndGiveBackAllTheyTook)
{
    memory::ChainedAllocator constants(1 << 16);
    const ControllerConstant* controller = BuildControllerConstant(constants, ThreeStates());
    ASSERT_NE(controller, nullptr);
    const StateMachineConstant& machine = *controller->m_StateMachineArray[0];

    TrackingAllocator allocator(1 << 30, std::byte{0xFF});
    StateMachineMemory* memory = NewStateMachineMemory(machine, allocator);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_CurrentStateIndex, 2u);
    ASSERT_EQ(memory->m_MotionSetCount, 2u);
    EXPECT_EQ(memory->m_MotionSetAutoWeightArray[0], 0.0f);
    EXPECT_EQ(memory->m_MotionSetAutoWeightArray[1], 0.0f);
    ASSERT_EQ(memory->m_StateMemoryCount, 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(memory->m_StateMemoryArray[i]->m_PreviousTime, 0.0f);
        EXPECT_EQ(memory->m_StateMemoryArray[i]->m_Duration, 0.0f);
    }
    const int memoryBlocks = allocator.made;
    FreeStateMachineMemory(memory, allocator);
    FreeStateMachineMemory(nullptr, allocator);
    EXPECT_TRUE(allocator.live.empty());
    for (int failAt = 0; failAt < memoryBlocks; ++failAt)
    {
        TrackingAllocator failing(failAt);
        EXPECT_EQ(NewStateMachineMemory(machine, failing), nullptr) << failAt;
        EXPECT_TRUE(failing.live.empty()) << failAt;
    }

    StateMachineWorkspace* workspace = NewStateMachineWorkspace(machine, 4, allocator);
    ASSERT_NE(workspace, nullptr);
    ASSERT_EQ(workspace->m_StateCount, 3u);
    const StateWorkspace& a = *workspace->m_StateWorkspaces[0];
    ASSERT_EQ(a.m_TransitionCount, 2u);
    EXPECT_EQ(*a.m_TransitionEntries[0], 2u);
    EXPECT_EQ(*a.m_TransitionEntries[1], 1u);
    EXPECT_NE(a.m_BlendTreeValues[0], nullptr);
    EXPECT_NE(a.m_BlendTreeOutputs[0], nullptr);
    EXPECT_NE(a.m_BlendTreeWorkspaces[0], nullptr);
    EXPECT_EQ(a.m_BlendTreeValues[1], nullptr);
    EXPECT_EQ(a.m_BlendTreeOutputs[1], nullptr);
    EXPECT_EQ(a.m_BlendTreeWorkspaces[1], nullptr);
    EXPECT_NE(workspace->m_StateWorkspaces[2]->m_BlendTreeOutputs[1], nullptr);
    EXPECT_EQ(workspace->m_StateWorkspaces[1]->m_BlendTreeOutputs[0], nullptr);
    ASSERT_EQ(workspace->m_AnyStateCount, 1u);
    EXPECT_EQ(*workspace->m_AnyStateEntries[0], 3u);
    FreeStateMachineWorkspace(workspace, allocator);
    EXPECT_TRUE(allocator.live.empty());
    // Refused the record, its array of state workspaces or the first state workspace.
    for (int failAt = 0; failAt < 3; ++failAt)
    {
        TrackingAllocator failing(failAt);
        EXPECT_EQ(NewStateMachineWorkspace(machine, 4, failing), nullptr) << failAt;
        EXPECT_TRUE(failing.live.empty()) << failAt;
    }

    StateMachineOutput* output = NewStateMachineOutput(machine, 6, allocator);
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->m_MotionSetCount, 2u);
    for (const StateOutputBlock* block : {&output->m_Current, &output->m_Next})
    {
        for (std::uint32_t m = 0; m < 2; ++m)
        {
            EXPECT_EQ(block->m_MotionLists[m].m_Capacity, 6u);
            EXPECT_EQ(block->m_MotionLists[m].m_Count, 0u);
        }
    }
    FreeStateMachineOutput(output, allocator);
    EXPECT_TRUE(allocator.live.empty());
}

// The records an Animator binds: the avatar memory starts unmoved and before its first evaluation, the input asks
// for the end as target time; the controller memory holds each layer's default weight and the parameters' defaults,
// with a blending state per layer; the workspace sizes its motion-set weights by the largest motion set count and its
// motion lists by twice the most leaves active at once, at least 2; each layer gets a slot per clip its states
// reference. Everything goes back to the allocator it came from.
TEST(AnimatorRuntime, BoundRecordsStartAsTheConstantsSayAndGiveBackAllTheyTook)
{
    struct Case
    {
        const char* name;
        std::vector<float> thresholds;
        std::uint32_t motionSet;
        bool nothingToPlay;
        std::uint32_t motions, clips0, clips1;
    };
    // The blending workspace is sized by the most leaves of any layer, and never below two.
    const Case cases[] = {{"one leaf at a time", {}, 0, false, 2u, 2u, 1u},
                          {"two leaves of a line at a time", {0, 1, 2}, 0, false, 4u, 5u, 1u},
                          {"two leaves on the upper layer's motion set", {0, 1, 2}, 1, false, 4u, 2u, 4u},
                          {"nothing to play", {}, 0, true, 2u, 0u, 0u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        memory::ChainedAllocator constants(1 << 16);
        ControllerDesc desc = ThreeStates();
        desc.parameters.push_back({.name = "Pace", .type = kFloatType, .defaultFloat = 0.75f});
        // Three parameters on two layers, so that a count taken from the layers shows.
        desc.parameters.push_back({.name = "Held", .type = kBoolType, .defaultBool = true});
        desc.layers[1].defaultWeight = 0.4f;
        if (!c.thresholds.empty())
            desc.stateMachines[0].states[1].motions[c.motionSet] = Blend1D(c.thresholds, "Pace");
        if (c.nothingToPlay)
        {
            for (StateDesc& state : desc.stateMachines[0].states)
                state.motions = {{}, {}};
        }
        AvatarDesc avatarDesc;
        avatarDesc.nodes = {{.path = "", .parent = -1}, {.path = "A", .parent = 0}, {.path = "B", .parent = 0}};
        const AvatarConstant* avatar = BuildAvatarConstant(constants, avatarDesc);
        const ControllerConstant* controller = BuildControllerConstant(constants, desc);
        ASSERT_TRUE(avatar != nullptr && controller != nullptr);

        TrackingAllocator allocator;
        AvatarMemory* memory = NewAvatarMemory(*avatar, allocator);
        AvatarInput* input = NewAvatarInput(*avatar, allocator);
        AvatarOutput* output = NewAvatarOutput(*avatar, allocator);
        AvatarWorkspace* workspace = NewAvatarWorkspace(*avatar, allocator);
        ControllerMemory* controllerMemory = NewControllerMemory(*controller, *avatar, allocator);
        ControllerWorkspace* controllerWorkspace = NewControllerWorkspace(*controller, *avatar, allocator);
        ClipEntryTable* entries = NewClipEntryTable(*controller, allocator);
        ClipWorkspaceTable* clipWorkspaces = NewClipWorkspaceTable(*controller, allocator);
        ASSERT_TRUE(memory && input && output && workspace && controllerMemory && controllerWorkspace && entries &&
                    clipWorkspaces);

        EXPECT_TRUE(memory->m_FirstEval);
        EXPECT_EQ(memory->m_PivotWeight, 0.5f);
        EXPECT_EQ(memory->m_AvatarX.q.w, 1.0f);
        EXPECT_EQ(input->m_TargetIndex, -1);
        EXPECT_EQ(input->m_TargetTime, 1.0f);
        EXPECT_EQ(input->m_PivotFactor, 1.0f);
        ASSERT_NE(output->m_SkeletonPose, nullptr);
        EXPECT_EQ(output->m_SkeletonPose->m_Count, 3u);
        EXPECT_EQ(workspace->m_HumanSkeletonPose[0], nullptr) << "a generic avatar has no human poses";

        ASSERT_EQ(controllerMemory->m_HumanLayerCount, 2u);
        EXPECT_EQ(controllerMemory->m_LayerWeights[0], 1.0f);
        EXPECT_EQ(controllerMemory->m_LayerWeights[1], 0.4f);
        const std::int32_t pace = FindValueIndex(controller->m_Values.Get(), Crc32("Pace"));
        ASSERT_GE(pace, 0);
        EXPECT_EQ(controllerMemory->m_Values->m_FloatValues[controller->m_Values->m_ValueArray[pace].m_Index], 0.75f);
        const std::int32_t held = FindValueIndex(controller->m_Values.Get(), Crc32("Held"));
        ASSERT_GE(held, 0);
        EXPECT_TRUE(controllerMemory->m_Values->m_BoolValues[controller->m_Values->m_ValueArray[held].m_Index]);
        ASSERT_EQ(controllerMemory->m_AdditionalCount, controller->m_Values->m_Count);
        for (std::uint32_t i = 0; i < controllerMemory->m_AdditionalCount; ++i)
            EXPECT_FALSE(controllerMemory->m_IsAdditionalArray[i]) << i;
        for (std::uint32_t layer = 0; layer < 2; ++layer)
        {
            const BlendingState& blending = controllerMemory->m_InteruptedTransitionsBlendingStateArray[layer];
            EXPECT_FALSE(blending.m_Pose.IsNull()) << layer;
            EXPECT_EQ(blending.m_SkeletonPose->m_Count, 3u);
            EXPECT_EQ(blending.m_SkeletonPoseMaskCount, 3u);
            EXPECT_EQ(blending.m_AdditionalValueCount, controller->m_Values->m_Count);
            ASSERT_FALSE(blending.m_AdditionalValue.IsNull()) << layer;
            EXPECT_EQ(blending.m_AdditionalValue->m_FloatCount, controllerMemory->m_Values->m_FloatCount);
            EXPECT_EQ(blending.m_AdditionalValue->m_BoolCount, controllerMemory->m_Values->m_BoolCount);
            EXPECT_TRUE(controllerMemory->m_LayerSkeletonMask[layer].IsNull());
        }
        ASSERT_EQ(controllerMemory->m_StateMachineCount, 1u);
        EXPECT_EQ(controllerMemory->m_StateMachineMemory[0]->m_CurrentStateIndex, 2u);

        EXPECT_EQ(controllerWorkspace->m_MotionSetWeightCount, 2u);
        ASSERT_NE(controllerWorkspace->m_BlendingWorkspace, nullptr);
        EXPECT_EQ(controllerWorkspace->m_BlendingWorkspace->m_Count, c.motions);
        EXPECT_EQ(controllerWorkspace->m_StateMachineOutput[0]->m_Current.m_MotionLists[0].m_Capacity, c.motions);
        ASSERT_EQ(entries->m_LayerCount, 2u);
        EXPECT_EQ(entries->m_Counts[0], c.clips0);
        EXPECT_EQ(entries->m_Counts[1], c.clips1);
        EXPECT_EQ(clipWorkspaces->m_Counts[0], entries->m_Counts[0]);

        FreeClipWorkspaceTable(clipWorkspaces, allocator);
        FreeClipEntryTable(entries, allocator);
        FreeControllerWorkspace(controllerWorkspace, allocator);
        FreeControllerMemory(controllerMemory, allocator);
        FreeAvatarWorkspace(workspace, allocator);
        FreeAvatarOutput(output, allocator);
        FreeAvatarInput(input, allocator);
        FreeAvatarMemory(memory, allocator);
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks kept";
    }

    // Each state machine gets a memory of its own, starting in its own default state.
    memory::ChainedAllocator constants(1 << 18);
    {
        ControllerDesc desc = ThreeStates();
        StateDesc still;
        still.motions = {{}};
        desc.stateMachines.push_back({.states = {still, still}, .defaultState = 1});
        desc.layers.push_back(LayerDesc{.stateMachine = 1});
        AvatarDesc avatarDesc;
        avatarDesc.nodes = {{.path = "", .parent = -1}};
        const AvatarConstant* avatar = BuildAvatarConstant(constants, avatarDesc);
        const ControllerConstant* controller = BuildControllerConstant(constants, desc);
        ASSERT_TRUE(avatar != nullptr && controller != nullptr);
        TrackingAllocator allocator;
        ControllerMemory* controllerMemory = NewControllerMemory(*controller, *avatar, allocator);
        ASSERT_NE(controllerMemory, nullptr);
        ASSERT_EQ(controllerMemory->m_StateMachineCount, 2u);
        EXPECT_EQ(controllerMemory->m_StateMachineMemory[0]->m_CurrentStateIndex, 2u);
        EXPECT_EQ(controllerMemory->m_StateMachineMemory[1]->m_CurrentStateIndex, 1u);
        EXPECT_EQ(controllerMemory->m_StateMachineMemory[1]->m_StateMemoryCount, 2u);
        FreeControllerMemory(controllerMemory, allocator);
        EXPECT_TRUE(allocator.live.empty());
    }

    // A human avatar's workspace has its three human skeleton poses as well, and gives them back.
    const Humanoid humanoid = MakeHumanoid(constants);
    TrackingAllocator allocator;
    AvatarWorkspace* workspace = NewAvatarWorkspace(*humanoid.avatar, allocator);
    ASSERT_NE(workspace, nullptr);
    for (const SkeletonPose* pose : workspace->m_HumanSkeletonPose)
    {
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->m_Count, humanoid.human->m_Skeleton->m_Count);
    }
    FreeAvatarWorkspace(workspace, allocator);
    EXPECT_TRUE(allocator.live.empty());

    // A clip's workspace on an additive layer of a human: its curves start unbound; with its output it gives back all
    // it took.
    ClipDesc clipDesc;
    clipDesc.curves = {{.path = "A", .attribute = "m_LocalPosition.x", .curve = Keys({{0, 0, 1, 1}, {1, 1, 1, 1}})},
                       {.path = "A", .attribute = "m_LocalPosition.y", .curve = Keys({{0, 2, 0, 0}, {1, 2, 0, 0}})}};
    const ClipMuscleConstant* clip = BuildClipMuscleConstant(constants, clipDesc);
    ASSERT_NE(clip, nullptr);
    ClipOutput* clipOutput = NewClipOutput(*clip, allocator);
    ClipWorkspace* clipWorkspace = NewClipWorkspace(*clip, true, humanoid.avatar->m_AvatarSkeleton.Get(), allocator);
    ASSERT_TRUE(clipOutput != nullptr && clipWorkspace != nullptr && clipWorkspace->m_Memory != nullptr);
    EXPECT_NE(clipWorkspace->m_HumanPose, nullptr);
    EXPECT_EQ(clipWorkspace->m_SkeletonPose->m_Count, humanoid.avatar->m_AvatarSkeleton->m_Count);
    const ClipMemory& clipMemory = *clipWorkspace->m_Memory;
    ASSERT_EQ(clipMemory.m_BindingCount, 2u);
    for (std::uint32_t curve = 0; curve < 2; ++curve)
        EXPECT_TRUE(clipMemory.m_Bindings[curve].m_Node == -1 && clipMemory.m_Bindings[curve].m_Channel == -1);
    FreeClipWorkspace(clipWorkspace, allocator);
    FreeClipOutput(clipOutput, allocator);
    EXPECT_TRUE(allocator.live.empty());
}

TEST(AnimatorRuntime, AGenericClipsRootMotionIsTheMoveBetweenItsTimesAcrossTheLoopSeam)
{
    // The motion moves 2 along x over the clip's second.
    ClipDesc desc;
    desc.curves.push_back({.attribute = "MotionX", .curve = Keys({{0, 0, 2, 2}, {1, 2, 2, 2}}), .slot = kMotionSlot});
    desc.curves.push_back({.attribute = "Speed", .curve = Keys({{0, 0, 1, 1}, {1, 1, 1, 1}})});
    struct Case
    {
        bool loop;
        bool reverse;
        bool keepXZ;
        float previous;
        float now;
        float dx;
    };
    const Case cases[] = {
        {false, false, false, 0.2f, 0.6f, 0.8f},
        {false, false, false, 0.3f, 0.3f, 0.0f},
        // Clamped to the clip: all of it.
        {false, false, false, -0.5f, 1.7f, 2.0f},
        {true, false, false, 0.2f, 0.6f, 0.8f},
        // Forwards through the end: the rest of the clip and the start of the next cycle.
        {true, false, false, 0.9f, 0.1f, 0.4f},
        // Backwards through the start.
        {true, false, false, 0.1f, 0.9f, -0.4f},
        {true, true, false, 0.9f, 0.1f, -0.4f},
        {true, false, true, 0.9f, 0.1f, 0.0f},
    };
    for (const Case& c : cases)
    {
        desc.loopBlend = c.loop;
        memory::ChainedAllocator allocator(1 << 16);
        ClipMuscleConstant* constant = BuildClipMuscleConstant(allocator, desc);
        ASSERT_NE(constant, nullptr);
        constant->m_LoopBlendPositionXZ = c.keepXZ;
        ClipOutput* output = NewClipOutput(*constant, allocator);
        ClipWorkspace* workspace = NewClipWorkspace(*constant, false, nullptr, allocator);
        ClipInput input;
        input.previousTime = c.previous;
        input.time = c.now;
        input.reverse = c.reverse;
        EvaluateGenericClipMotion(*constant, input, *output, *workspace);
        EXPECT_NEAR(output->deltaX.t.x, c.dx, 1e-4f) << c.previous << " to " << c.now << " loop " << c.loop;
        EXPECT_NEAR(output->motionX.t.x,
                    c.keepXZ ? 0.0f : 2.0f * std::clamp(c.reverse ? 1.0f - c.now : c.now, 0.0f, 1.0f), 1e-4f);
        EvaluateClipValues(*constant, input, *output, *workspace);
        const float n = c.loop ? c.now - std::floor(c.now) : std::clamp(c.now, 0.0f, 1.0f);
        EXPECT_NEAR(output->normalizedTime, c.reverse ? 1.0f - n : n, 1e-6f);
        EXPECT_NEAR(output->values->m_Values->m_FloatValues[1], output->normalizedTime, 1e-4f);
    }

    // Without a motion curve there is no root motion, and the motion's ends are left alone.
    desc.curves.erase(desc.curves.begin());
    memory::ChainedAllocator allocator(1 << 16);
    ClipMuscleConstant* still = BuildClipMuscleConstant(allocator, desc);
    ASSERT_NE(still, nullptr);
    ClipOutput* output = NewClipOutput(*still, allocator);
    ClipWorkspace* workspace = NewClipWorkspace(*still, false, nullptr, allocator);
    output->motionStartX.t = float4(5, 0, 0, 0);
    ClipInput input;
    input.previousTime = 0.2f;
    input.time = 0.6f;
    EvaluateGenericClipMotion(*still, input, *output, *workspace);
    EXPECT_EQ(output->deltaX.t.x, 0.0f);
    EXPECT_EQ(output->motionStartX.t.x, 5.0f);
}

// A motion that walks along x and turns a quarter about the vertical over its second, looped.
TEST(AnimatorRuntime, AGenericClipKeepingItsStartOrientationTurnsNeitherItsMotionNorItsDeltaAndTheDeltaHasUnitScale)
{
    ClipDesc desc;
    desc.curves = {
        {.attribute = "MotionX", .curve = Keys({{0, 0, 2, 2}, {1, 2, 2, 2}}), .slot = kMotionSlot},
        {.attribute = "MotionY", .curve = Keys({{0, 0, 0, 0}, {1, 0.7071068f, 0, 0}}), .slot = kMotionSlot + 4},
        {.attribute = "MotionW", .curve = Keys({{0, 1, 0, 0}, {1, 0.7071068f, 0, 0}}), .slot = kMotionSlot + 6}};
    desc.loopBlend = true;
    for (const bool keepOrientation : {false, true})
    {
        memory::ChainedAllocator allocator(1 << 16);
        ClipMuscleConstant* constant = BuildClipMuscleConstant(allocator, desc);
        ASSERT_NE(constant, nullptr);
        constant->m_LoopBlendOrientation = keepOrientation;
        // A stored clip may end at another scale; the delta never carries it.
        constant->m_MotionStopX.s = float4(2, 2, 2, 1);
        ClipOutput* output = NewClipOutput(*constant, allocator);
        ClipWorkspace* workspace = NewClipWorkspace(*constant, false, nullptr, allocator);
        ClipInput input;
        input.previousTime = 0.9f;
        input.time = 0.1f;
        EvaluateGenericClipMotion(*constant, input, *output, *workspace);
        ExpectNear4(output->deltaX.s, float4(1, 1, 1, 1));
        const float4 start = output->motionStartX.q;
        if (keepOrientation)
        {
            ExpectNear4(output->deltaX.q, float4(0, 0, 0, 1));
            ExpectSameQuat(output->motionX.q, start);
            ExpectSameQuat(output->motionStopX.q, start);
        }
        else
        {
            EXPECT_GT(std::fabs(output->deltaX.q.y), 0.01f);
            EXPECT_GT(std::fabs(output->motionStopX.q.y - start.y), 0.3f);
        }
    }
}
