/*
 * Turns plain descriptions of avatars, controllers and clips into graphs of records joined by
 * offset pointers, all placed in the caller's allocator. Data is first gathered in temporary
 * vectors and then copied over, with names and paths reduced to hashed ids. A Builder passes
 * through the helper functions and remembers a failed allocation or link, so the helpers can go on
 * without reporting errors one by one. Each of the three makers tests that flag at its end, then
 * validates the finished graph, and returns null if either check fails.
 */
#include "Animation/Animator/RuntimeBuilder.h"

#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/ClipSampling.h"
#include "Animation/Strovan/Crc32.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace strovan::build
{
namespace
{
// Allocation through a builder remembers a failure, so a maker can finish its walk and give null at the end.
struct Builder
{
    Allocator& allocator;
    // Once set, this stays set for the rest of the build; the helpers only ever add to it.
    bool failed = false;

    template <class T>
    T* One(std::size_t alignment = alignof(T))
    {
        T* record = memory::Construct<T>(allocator, std::max<std::size_t>(alignment, 4));
        failed = failed || record == nullptr;
        return record;
    }

    // A count of zero gives null without marking a failure, so callers can pass empty lists
    // straight through. Code that fills the array therefore tests the pointer first, as null can
    // mean either an empty list or a failed allocation.
    template <class T>
    T* Array(std::size_t count, std::size_t alignment = alignof(T))
    {
        if (count == 0)
            return nullptr;
        T* elements = memory::ConstructArray<T>(allocator, count, std::max<std::size_t>(alignment, 4));
        failed = failed || elements == nullptr;
        // Value-initialises each element, so fields that a caller leaves alone hold their defaults
        // and not leftover memory.
        for (std::size_t i = 0; elements != nullptr && i < count; ++i)
            ::new (static_cast<void*>(elements + i)) T();
        return elements;
    }

    // An offset pointer can refuse a target; the refusal is kept as a failure, so a graph with a
    // broken link is not handed out.
    template <class T>
    void Link(OffsetPtr<T>& pointer, T* target)
    {
        failed = failed || !pointer.Set(target);
    }

    template <class T>
    T* CopyArray(const std::vector<T>& source, std::uint32_t& count, OffsetPtr<T>& pointer)
    {
        T* elements = Array<T>(source.size());
        // The count is written even when the allocation failed. That mismatch stays inside the
        // build, because the failure flag makes the maker return null.
        count = static_cast<std::uint32_t>(source.size());
        if (elements != nullptr)
            std::copy(source.begin(), source.end(), elements);
        Link(pointer, elements);
        return elements;
    }
};

// Parameters, conditions, blend inputs and clip attributes all get their ids here. A condition
// finds its parameter by equal ids, so both descriptions have to use the same name.
std::uint32_t ValueId(const std::string& name)
{
    return Crc32(name);
}

// Relies on the ten transform channel names standing next to each other in the value name table,
// starting at kPositionXName.
bool IsTransformChannel(const std::string& attribute)
{
    for (int position = kPositionXName; position < kPositionXName + 10; ++position)
    {
        if (attribute == GetValueNameTable()[position].name)
            return true;
    }
    return false;
}

// The parameter table and the array of starting values laid out from it; either may be null after
// a failed allocation.
struct Parameters
{
    ValueArrayConstant* constant = nullptr;
    ValueArray* defaults = nullptr;
};

Parameters BuildParameters(Builder& b, const std::vector<ParameterDesc>& parameters)
{
    Parameters result;
    result.constant = b.One<ValueArrayConstant>();
    if (result.constant == nullptr)
        return result;
    std::vector<ValueConstant> entries;
    // One running count per type, indexed by the type itself, so a parameter's type must be below
    // 5. Indices run separately for each type: a float, an int and another float get 0, 0 and 1.
    std::uint32_t counts[5] = {};
    for (const ParameterDesc& parameter : parameters)
    {
        ValueConstant entry;
        entry.m_ID = ValueId(parameter.name);
        entry.m_Type = parameter.type;
        entry.m_Index = counts[parameter.type]++;
        entries.push_back(entry);
    }
    // The table has to be filled before CreateValueArray is called, as that call takes its layout
    // from the table.
    b.CopyArray(entries, result.constant->m_Count, result.constant->m_ValueArray);
    result.defaults = CreateValueArray(result.constant, b.allocator);
    b.failed = b.failed || result.defaults == nullptr;
    if (result.defaults == nullptr)
        return result;
    // Each default goes to the per-type index recorded in the first loop. Types other than float,
    // int and bool keep what CreateValueArray gave them.
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const ParameterDesc& parameter = parameters[i];
        const std::uint32_t index = entries[i].m_Index;
        if (parameter.type == kFloatType)
            result.defaults->m_FloatValues[index] = parameter.defaultFloat;
        else if (parameter.type == kIntType)
            result.defaults->m_IntValues[index] = parameter.defaultInt;
        else if (parameter.type == kBoolType)
            result.defaults->m_BoolValues[index] = parameter.defaultBool;
    }
    return result;
}

// Each condition is a record of its own, reached through an array of offset pointers. The
// destination is copied as given, without a check here against the number of states.
TransitionConstant* BuildTransition(Builder& b, const TransitionDesc& desc)
{
    auto* transition = b.One<TransitionConstant>();
    if (transition == nullptr)
        return nullptr;
    transition->m_DestinationState = desc.destination;
    transition->m_TransitionDuration = desc.duration;
    transition->m_TransitionOffset = desc.offset;
    transition->m_Atomic = desc.atomic;
    transition->m_ConditionConstantCount = static_cast<std::uint32_t>(desc.conditions.size());
    auto* conditions = b.Array<OffsetPtr<ConditionConstant>>(desc.conditions.size());
    b.Link(transition->m_ConditionConstantArray, conditions);
    for (std::size_t i = 0; conditions != nullptr && i < desc.conditions.size(); ++i)
    {
        auto* condition = b.One<ConditionConstant>();
        // The failure is already recorded, so the slot can stay unset; the finished graph will be
        // rejected.
        if (condition == nullptr)
            continue;
        condition->m_ConditionMode = desc.conditions[i].mode;
        condition->m_EventID = ValueId(desc.conditions[i].parameter);
        condition->m_EventThreshold = desc.conditions[i].threshold;
        condition->m_ExitTime = desc.conditions[i].exitTime;
        b.Link(conditions[i], condition);
    }
    return transition;
}

// Serves both a state's own transitions and a machine's any-state transitions. The order of the
// descriptions is kept in the array.
void BuildTransitions(Builder& b, const std::vector<TransitionDesc>& descs, std::uint32_t& count,
                      OffsetPtr<OffsetPtr<TransitionConstant>>& array)
{
    count = static_cast<std::uint32_t>(descs.size());
    auto* transitions = b.Array<OffsetPtr<TransitionConstant>>(descs.size());
    b.Link(array, transitions);
    for (std::size_t i = 0; transitions != nullptr && i < descs.size(); ++i)
        b.Link(transitions[i], BuildTransition(b, descs[i]));
}

// The gradient-band tables of a freeform node: pair vectors and their inverse squared lengths, every other child
// as a neighbour.
void BuildFreeform(Builder& b, Blend2dDataConstant& data, const BlendNodeDesc& desc)
{
    const std::size_t n = desc.positions.size();
    const bool directional = desc.type == kBlendFreeformDirectional2D;
    std::vector<float> magnitudes(n);
    // Both tables are full n by n squares with the pair from child i to child j at i + j * n. With
    // three children, the pair from 1 to 2 is at 7 and the pair from 2 to 1 at 5.
    std::vector<float2> pairs(n * n);
    std::vector<float> scales(n * n);
    for (std::size_t i = 0; i < n; ++i)
        magnitudes[i] =
            std::sqrt(desc.positions[i].x * desc.positions[i].x + desc.positions[i].y * desc.positions[i].y);
    for (std::size_t i = 0; i < n; ++i)
    {
        for (std::size_t j = 0; j < n; ++j)
        {
            const float2 pi = desc.positions[i];
            const float2 pj = desc.positions[j];
            float2 pair{pj.x - pi.x, pj.y - pi.y};
            if (directional)
            {
                const float ri = magnitudes[i];
                const float rj = magnitudes[j];
                float angle = 0.0f;
                // A child at the origin has no direction, so its angle stays 0 and the division by
                // zero below is avoided.
                if (ri > 0.0f && rj > 0.0f)
                {
                    // Rounding can push the cosine slightly outside -1 to 1, where acos gives NaN;
                    // the clamp prevents that. The sign of the cross product then makes a turn
                    // from i to j positive when it is counterclockwise.
                    angle = std::acos(std::clamp((pi.x * pj.x + pi.y * pj.y) / (ri * rj), -1.0f, 1.0f));
                    if (pi.x * pj.y - pi.y * pj.x < 0.0f)
                        angle = -angle;
                }
                // Magnitudes count relative to the pair's mean magnitude.
                const float scale = 1.0f / std::max((ri + rj) * 0.5f, 1.0e-6f);
                // From (1, 0) to (0, 2) the angle is about 1.571, the mean magnitude 1.5 and the
                // scale about 0.667, so the stored pair is (1.571, 0.667). The lower bound on the
                // mean keeps the scale finite when both children lie at the origin.
                pairs[i + j * n] = {angle, (rj - ri) * scale};
                scales[i + j * n] = scale;
                continue;
            }
            // This is the squared length: from (0, 0) to (3, 4) it is 25 and the stored scale
            // 0.04. A child paired with itself, or two children at the same position, get a scale
            // of 0 in place of a division by zero.
            const float length = pair.x * pair.x + pair.y * pair.y;
            pairs[i + j * n] = pair;
            scales[i + j * n] = length > 0.0f ? 1.0f / length : 0.0f;
        }
    }
    if (directional)
        b.CopyArray(magnitudes, data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray);
    b.CopyArray(pairs, data.m_ChildPairVectorCount, data.m_ChildPairVectorArray);
    b.CopyArray(scales, data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray);
    data.m_ChildNeighborListCount = static_cast<std::uint32_t>(n);
    auto* lists = b.Array<MotionNeighborList>(n);
    b.Link(data.m_ChildNeighborListArray, lists);
    // Each list leaves out the child itself; with three children, child 1 gets 0 and 2.
    for (std::size_t i = 0; lists != nullptr && i < n; ++i)
    {
        std::vector<std::uint32_t> others;
        for (std::size_t j = 0; j < n; ++j)
        {
            if (j != i)
                others.push_back(static_cast<std::uint32_t>(j));
        }
        b.CopyArray(others, lists[i].m_Count, lists[i].m_NeighborArray);
    }
}

// Builds one blend tree; `leafClips` receives the clip of each leaf in leaf-id order.
BlendTreeConstant* BuildBlendTree(Builder& b, const std::vector<BlendNodeDesc>& nodes,
                                  std::vector<std::int32_t>& leafClips)
{
    auto* tree = b.One<BlendTreeConstant>();
    if (tree == nullptr)
        return nullptr;
    tree->m_NodeCount = static_cast<std::uint32_t>(nodes.size());
    auto* array = b.Array<OffsetPtr<BlendTreeNodeConstant>>(nodes.size());
    b.Link(tree->m_NodeArray, array);
    std::vector<std::string> parameterNames;
    for (std::size_t j = 0; array != nullptr && j < nodes.size(); ++j)
    {
        const BlendNodeDesc& desc = nodes[j];
        auto* node = b.One<BlendTreeNodeConstant>();
        if (node == nullptr)
            continue;
        b.Link(array[j], node);
        node->m_BlendType = desc.type;
        node->m_Duration = desc.timeScale;
        node->m_CycleOffset = desc.cycleOffset;
        node->m_Mirror = desc.mirror;
        // A leaf's id is the number of leaves before it in the tree, not its place in the clip
        // list. Leaves for clips 7, 4 and 7 get ids 0, 1 and 2, and the repeated clip keeps two
        // entries.
        if (desc.clip >= 0)
        {
            node->m_ClipID = static_cast<std::int32_t>(leafClips.size());
            leafClips.push_back(desc.clip);
        }
        if (desc.children.empty())
            continue;
        node->m_BlendEventID = ValueId(desc.parameterX);
        node->m_BlendEventYID = ValueId(desc.parameterY);
        // Collects each parameter name once, in the order of first use, for the tree's own table
        // below.
        for (const std::string* name : {&desc.parameterX, &desc.parameterY})
        {
            if (!name->empty() &&
                std::find(parameterNames.begin(), parameterNames.end(), *name) == parameterNames.end())
                parameterNames.push_back(*name);
        }
        node->m_ChildCount = static_cast<std::uint32_t>(desc.children.size());
        // The node has a single child count, set above, so the count from the copy is dropped.
        std::uint32_t ignored = 0;
        b.CopyArray(desc.children, ignored, node->m_ChildIndices);
        if (desc.type == kBlend1D)
        {
            auto* data = b.One<Blend1dDataConstant>();
            b.Link(node->m_Blend1dData, data);
            if (data != nullptr)
                b.CopyArray(desc.thresholds, data->m_ChildCount, data->m_ChildThresholdArray);
            continue;
        }
        auto* data = b.One<Blend2dDataConstant>();
        b.Link(node->m_Blend2dData, data);
        if (data == nullptr)
            continue;
        b.CopyArray(desc.positions, data->m_ChildPositionCount, data->m_ChildPositionArray);
        // The simple directional type needs no more than the child positions; other
        // two-dimensional types also get the pair tables.
        if (desc.type != kBlendSimpleDirectional2D)
            BuildFreeform(b, *data, desc);
    }
    // The inputs of a blend tree are floats, so each name enters as a float parameter with an
    // index in order of first use. A tree that names no parameters is left without a table.
    std::vector<ParameterDesc> parameters;
    for (const std::string& name : parameterNames)
        parameters.push_back({name, kFloatType});
    if (!parameters.empty())
        b.Link(tree->m_BlendEventArrayConstant, BuildParameters(b, parameters).constant);
    return tree;
}

// Builds one state with a tree for each motion set that has one. The clip counts and clip order
// belong to the whole machine and grow from state to state, so states must be built in the order
// of their descriptions.
StateConstant* BuildState(Builder& b, const StateDesc& desc, std::uint32_t motionSets,
                          std::vector<std::uint32_t>& clipCounts, std::vector<std::vector<std::int32_t>>& clipOrder)
{
    auto* state = b.One<StateConstant>();
    if (state == nullptr)
        return nullptr;
    state->m_Speed = desc.speed;
    state->m_CycleOffset = desc.cycleOffset;
    state->m_Mirror = desc.mirror;
    state->m_IKOnFeet = desc.footIK;
    BuildTransitions(b, desc.transitions, state->m_TransitionConstantCount, state->m_TransitionConstantArray);
    state->m_MotionSetCount = motionSets;
    auto* indices = b.Array<std::int32_t>(motionSets);
    auto* leaves = b.Array<LeafInfoConstant>(motionSets);
    b.Link(state->m_BlendTreeConstantIndexArray, indices);
    b.Link(state->m_LeafInfoArray, leaves);
    std::vector<BlendTreeConstant*> trees;
    for (std::uint32_t m = 0; indices != nullptr && leaves != nullptr && m < motionSets; ++m)
    {
        // A set without motion keeps -1 and takes no tree. With a tree, an empty set and another
        // tree, the indices are 0, -1 and 1.
        indices[m] = -1;
        if (m >= desc.motions.size() || desc.motions[m].empty())
            continue;
        std::vector<std::int32_t> leafClips;
        indices[m] = static_cast<std::int32_t>(trees.size());
        trees.push_back(BuildBlendTree(b, desc.motions[m], leafClips));
        std::vector<std::uint32_t> ids(leafClips.size());
        for (std::size_t l = 0; l < ids.size(); ++l)
            ids[l] = static_cast<std::uint32_t>(l);
        b.CopyArray(ids, leaves[m].m_Count, leaves[m].m_IDArray);
        // The offset is the number of leaves that earlier states put into this motion set, so it
        // is read before the count grows. If the first state has two leaves and the next has
        // three, their offsets are 0 and 2 and the count ends at 5.
        leaves[m].m_IndexOffset = clipCounts[m];
        clipCounts[m] += leaves[m].m_Count;
        clipOrder[m].insert(clipOrder[m].end(), leafClips.begin(), leafClips.end());
    }
    state->m_BlendTreeCount = static_cast<std::uint32_t>(trees.size());
    auto* treeArray = b.Array<OffsetPtr<BlendTreeConstant>>(trees.size());
    b.Link(state->m_BlendTreeConstantArray, treeArray);
    for (std::size_t t = 0; treeArray != nullptr && t < trees.size(); ++t)
        b.Link(treeArray[t], trees[t]);
    return state;
}

// Starts the clip counts and clip order afresh for each machine, with one entry per motion set,
// then passes them through its states so that leaf offsets run on from one state to the next.
StateMachineConstant* BuildStateMachine(Builder& b, const StateMachineDesc& desc,
                                        std::vector<std::vector<std::int32_t>>& clipOrder)
{
    auto* machine = b.One<StateMachineConstant>();
    if (machine == nullptr)
        return nullptr;
    machine->m_DefaultState = desc.defaultState;
    machine->m_MotionSetCount = desc.motionSetCount;
    BuildTransitions(b, desc.anyStateTransitions, machine->m_AnyStateTransitionConstantCount,
                     machine->m_AnyStateTransitionConstantArray);
    machine->m_StateConstantCount = static_cast<std::uint32_t>(desc.states.size());
    auto* states = b.Array<OffsetPtr<StateConstant>>(desc.states.size());
    b.Link(machine->m_StateConstantArray, states);
    std::vector<std::uint32_t> clipCounts(desc.motionSetCount, 0);
    clipOrder.assign(desc.motionSetCount, {});
    for (std::size_t s = 0; states != nullptr && s < desc.states.size(); ++s)
        b.Link(states[s], BuildState(b, desc.states[s], desc.motionSetCount, clipCounts, clipOrder));
    return machine;
}

// The cubic segment of a key pair as coefficients of (t - start): c0 t³ + c1 t² + c2 t + c3.
void SegmentCoefficients(const Keyframe& a, const Keyframe& b, float out[4])
{
    const float dt = b.time - a.time;
    // An infinite slope marks a stepped key, and a zero or negative time step would break the
    // divisions below. In both cases the segment holds the first key's value.
    if (!(dt > 0.0f) || std::isinf(a.outSlope) || std::isinf(b.inSlope))
    {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = a.value;
        return;
    }
    const float dv = b.value - a.value;
    const float m0 = a.outSlope;
    const float m1 = b.inSlope;
    out[3] = a.value;
    out[2] = m0;
    // Hermite form rewritten as powers of t. From 0 to 1 over 2 seconds with flat slopes, c1 is
    // 0.75 and c0 is -0.25; at t = 2 that gives 3 - 2 = 1, the second key's value.
    out[1] = (3.0f * dv / dt - 2.0f * m0 - m1) / dt;
    out[0] = (m0 + m1 - 2.0f * dv / dt) / (dt * dt);
}

// Copies the bits unchanged, so floats can share one word array with integer counts and indices.
std::uint32_t FloatWord(float value)
{
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// Writes a frame as its time, its number of entries, and five words per entry: the curve index and
// four coefficients. One curve with keys at 0 and 1 gives three frames of 7 words, 21 in all. The
// map sorts frames by time and merges curves whose keys fall on exactly the same time.
std::vector<std::uint32_t> StreamCurves(const std::vector<ClipCurveDesc>& curves)
{
    // Frames by time; the first one, long before any time asked for, holds every curve's first value.
    std::map<float, std::vector<std::pair<std::uint32_t, std::array<float, 4>>>> frames;
    const float lead = -std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < curves.size(); ++k)
    {
        const auto keys = curves[k].curve.GetKeys();
        const auto index = static_cast<std::uint32_t>(k);
        // A curve without keys is still present in the first frame, as a constant 0, so each curve
        // has a value from the start.
        const float first = keys.empty() ? 0.0f : keys.front().value;
        frames[lead].push_back({index, {0.0f, 0.0f, 0.0f, first}});
        for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        {
            std::array<float, 4> c{};
            SegmentCoefficients(keys[i], keys[i + 1], c.data());
            frames[keys[i].time].push_back({index, c});
        }
        // No segment starts at the last key, so a constant is written there; otherwise the last
        // cubic would run on past its end.
        if (!keys.empty())
            frames[keys.back().time].push_back({index, {0.0f, 0.0f, 0.0f, keys.back().value}});
    }
    std::vector<std::uint32_t> words;
    for (const auto& [time, keys] : frames)
    {
        words.push_back(FloatWord(time));
        words.push_back(static_cast<std::uint32_t>(keys.size()));
        for (const auto& [curve, c] : keys)
        {
            words.push_back(curve);
            for (const float coefficient : c)
                words.push_back(FloatWord(coefficient));
        }
    }
    return words;
}
} // namespace

// The empty path gets 0 directly. Skeleton nodes, body masks and clip bindings all use this
// function, which is what lets their ids match.
std::uint32_t PathId(const std::string& path)
{
    return path.empty() ? 0 : Crc32(path);
}

AvatarConstant* BuildAvatarConstant(Allocator& allocator, const AvatarDesc& desc)
{
    Builder b{allocator};
    auto* avatar = b.One<AvatarConstant>();
    auto* skeleton = b.One<Skeleton>();
    auto* pose = b.One<SkeletonPose>();
    if (avatar == nullptr || skeleton == nullptr || pose == nullptr)
        return nullptr;
    // Three parallel lists in the order of the description. Parents are given as indices, so that
    // order must not change on the way.
    std::vector<SkeletonNode> nodes;
    std::vector<std::uint32_t> ids;
    std::vector<xform> transforms;
    for (const SkeletonNodeDesc& node : desc.nodes)
    {
        nodes.push_back({node.parent, -1});
        ids.push_back(PathId(node.path));
        transforms.push_back(node.defaultPose);
    }
    b.CopyArray(nodes, skeleton->m_Count, skeleton->m_Node);
    // The ids share the node count already stored in the skeleton, so this second count is thrown
    // away.
    std::uint32_t count = 0;
    b.CopyArray(ids, count, skeleton->m_ID);
    // Allocated by hand because the transforms ask for 16-byte alignment, while CopyArray uses the
    // element type's own.
    auto* array = b.Array<xform>(transforms.size(), 16);
    if (array != nullptr)
        std::copy(transforms.begin(), transforms.end(), array);
    pose->m_Count = static_cast<std::uint32_t>(transforms.size());
    b.Link(pose->m_X, array);
    b.Link(avatar->m_AvatarSkeleton, skeleton);
    b.Link(avatar->m_DefaultPose, pose);
    avatar->m_RootMotionBoneIndex = desc.rootMotionNode;
    // The failure flag comes first, so validation is not run on a graph that lacks some of its
    // parts.
    return !b.failed && ValidateAvatarConstant(*avatar) ? avatar : nullptr;
}

// Lays out parameters, then state machines, then layers. Layers refer to a machine by index and do
// not own it, so several layers can share one machine and choose different motion sets in it.
ControllerConstant* BuildControllerConstant(Allocator& allocator, const ControllerDesc& desc)
{
    Builder b{allocator};
    auto* controller = b.One<ControllerConstant>();
    if (controller == nullptr)
        return nullptr;
    const Parameters parameters = BuildParameters(b, desc.parameters);
    b.Link(controller->m_Values, parameters.constant);
    b.Link(controller->m_DefaultValues, parameters.defaults);
    controller->m_StateMachineCount = static_cast<std::uint32_t>(desc.stateMachines.size());
    auto* machines = b.Array<OffsetPtr<StateMachineConstant>>(desc.stateMachines.size());
    b.Link(controller->m_StateMachineArray, machines);
    std::vector<std::vector<std::int32_t>> ignored;
    for (std::size_t j = 0; machines != nullptr && j < desc.stateMachines.size(); ++j)
        b.Link(machines[j], BuildStateMachine(b, desc.stateMachines[j], ignored));
    controller->m_LayerCount = static_cast<std::uint32_t>(desc.layers.size());
    auto* layers = b.Array<OffsetPtr<LayerConstant>>(desc.layers.size());
    b.Link(controller->m_LayerArray, layers);
    for (std::size_t i = 0; layers != nullptr && i < desc.layers.size(); ++i)
    {
        const LayerDesc& layerDesc = desc.layers[i];
        auto* layer = b.One<LayerConstant>();
        if (layer == nullptr)
            continue;
        b.Link(layers[i], layer);
        layer->m_StateMachineIndex = layerDesc.stateMachine;
        layer->m_StateMachineMotionSetIndex = layerDesc.motionSet;
        layer->m_LayerBlendingMode = layerDesc.additive ? kAdditiveLayer : kOverrideLayer;
        layer->m_DefaultWeight = layerDesc.defaultWeight;
        layer->m_IKPass = layerDesc.ikPass;
        layer->m_SyncedLayerAffectsTiming = layerDesc.syncedTiming;
        layer->m_HumanMask = layerDesc.humanMask;
        layer->m_Flags = layerDesc.flags;
        // With no mask entries the layer gets no body mask record at all, which stands for the
        // whole skeleton.
        if (layerDesc.bodyMask.empty())
            continue;
        auto* mask = b.One<BodyMask>();
        b.Link(layer->m_BodyMask, mask);
        std::vector<BodyMaskElement> elements;
        for (const auto& [path, weight] : layerDesc.bodyMask)
            elements.push_back({PathId(path), weight});
        if (mask != nullptr)
            b.CopyArray(elements, mask->m_Count, mask->m_Data);
    }
    return !b.failed && ValidateControllerConstant(*controller) ? controller : nullptr;
}

// Walks states and nodes in the same order as BuildState and BuildBlendTree. Within one layer's
// part of the list, a clip's position is therefore the leaf's m_IndexOffset plus its leaf id; a
// change to either walk has to be made in both. Layers follow one another, and clips used more
// than once are repeated.
std::vector<std::int32_t> ControllerClipOrder(const ControllerDesc& desc)
{
    std::vector<std::int32_t> order;
    for (const LayerDesc& layer : desc.layers)
    {
        // A layer with a machine index out of range adds nothing, and neither does a state without
        // the layer's motion set.
        if (layer.stateMachine >= desc.stateMachines.size())
            continue;
        for (const StateDesc& state : desc.stateMachines[layer.stateMachine].states)
        {
            if (layer.motionSet >= state.motions.size())
                continue;
            for (const BlendNodeDesc& node : state.motions[layer.motionSet])
            {
                if (node.clip >= 0)
                    order.push_back(node.clip);
            }
        }
    }
    return order;
}

ClipMuscleConstant* BuildClipMuscleConstant(Allocator& allocator, const ClipDesc& desc)
{
    Builder b{allocator};
    auto* constant = b.One<ClipMuscleConstant>(16);
    auto* clip = b.One<Clip>();
    auto* binding = b.One<ValueArrayConstant>();
    if (constant == nullptr || clip == nullptr || binding == nullptr)
        return nullptr;
    b.Link(constant->m_Clip, clip);
    b.Link(clip->m_Binding, binding);
    constant->m_StartTime = desc.startTime;
    constant->m_StopTime = desc.stopTime;
    constant->m_LoopBlend = desc.loopBlend;
    constant->m_KeepOriginalPositionY = desc.keepOriginalPositionY;

    const auto curveCount = static_cast<std::uint32_t>(desc.curves.size());
    std::vector<ValueConstant> entries;
    std::vector<std::int32_t> additional;
    std::vector<ValueDelta> deltas;
    for (std::uint32_t k = 0; k < curveCount; ++k)
    {
        const ClipCurveDesc& curve = desc.curves[k];
        ValueConstant entry;
        entry.m_Type = kFloatType;
        entry.m_Index = k;
        // A float that drives a parameter is bound by its attribute alone and listed as
        // additional. Transform channels and curves with a slot are bound by path and attribute
        // instead. With Hips PositionX as curve 0 and a slotless Speed on the empty path as curve
        // 1, the additional list is just 1.
        if (curve.path.empty() && curve.slot == -1 && !IsTransformChannel(curve.attribute))
        {
            entry.m_ID = ValueId(curve.attribute);
            additional.push_back(static_cast<std::int32_t>(k));
        }
        else
        {
            entry.m_ID = PathId(curve.path);
            entry.m_TypeID = ValueId(curve.attribute);
        }
        entries.push_back(entry);
        // The range check keeps the write inside the index table. If two curves claim one slot,
        // the later one stays.
        if (curve.slot >= 0 && curve.slot < kClipIndexSlots)
            constant->m_IndexArray[curve.slot] = static_cast<std::int32_t>(k);
        // Records each curve's value at the clip's start and stop; a curve without keys counts as
        // 0 at both.
        deltas.push_back({curve.curve.GetKeyCount() != 0 ? curve.curve.EvaluateClamp(desc.startTime) : 0.0f,
                          curve.curve.GetKeyCount() != 0 ? curve.curve.EvaluateClamp(desc.stopTime) : 0.0f});
    }
    b.CopyArray(entries, binding->m_Count, binding->m_ValueArray);
    b.CopyArray(additional, constant->m_AdditionalCurveIndexCount, constant->m_AdditionalCurveIndexArray);
    b.CopyArray(deltas, constant->m_ValueArrayDeltaCount, constant->m_ValueArrayDelta);

    if (desc.encoding == ClipEncoding::Streamed)
    {
        clip->m_StreamedClip.curveCount = curveCount;
        const std::vector<std::uint32_t> words =
            curveCount != 0 ? StreamCurves(desc.curves) : std::vector<std::uint32_t>{};
        b.CopyArray(words, clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data);
    }
    else if (curveCount != 0)
    {
        DenseClip& dense = clip->m_DenseClip;
        dense.m_CurveCount = curveCount;
        dense.m_SampleRate = desc.sampleRate;
        dense.m_BeginTime = desc.startTime;
        const float length = std::max(desc.stopTime - desc.startTime, 0.0f);
        // Rounds up and adds one so that the samples reach the stop time. One second at 30 per
        // second gives 31 frames, 0 to 30. A stop before the start counts as zero length and gives
        // a single frame.
        dense.m_FrameCount = static_cast<std::int32_t>(std::ceil(length * desc.sampleRate)) + 1;
        std::vector<float> samples;
        for (std::int32_t f = 0; f < dense.m_FrameCount; ++f)
        {
            const float time = desc.startTime + static_cast<float>(f) / desc.sampleRate;
            // Samples lie frame by frame with all curves side by side, so curve k of frame f is at
            // f * curveCount + k; with two curves, curve 1 of frame 3 is at 7.
            for (const ClipCurveDesc& curve : desc.curves)
                samples.push_back(curve.curve.GetKeyCount() != 0 ? curve.curve.EvaluateClamp(time) : 0.0f);
        }
        b.CopyArray(samples, dense.m_SampleArraySize, dense.m_SampleArray);
    }

    // The motion curves' ends give the clip's motion start and stop.
    if (constant->m_IndexArray[kMotionSlot] != -1)
    {
        auto read = [&](float time, xform& out) {
            // Lanes are translation x, y, z and then rotation x, y, z, w. A lane without a curve
            // or keys keeps its default, which together give no translation and the identity
            // rotation.
            float lanes[7] = {0, 0, 0, 0, 0, 0, 1};
            for (int s = 0; s < kSlotsPerTransform; ++s)
            {
                const std::int32_t k = constant->m_IndexArray[kMotionSlot + s];
                if (k >= 0 && desc.curves[static_cast<std::size_t>(k)].curve.GetKeyCount() != 0)
                    lanes[s] = desc.curves[static_cast<std::size_t>(k)].curve.EvaluateClamp(time);
            }
            out.t = {lanes[0], lanes[1], lanes[2], 0.0f};
            // The four rotation lanes are evaluated separately and need not form a unit
            // quaternion, so the result is normalised.
            out.q = Normalize4({lanes[3], lanes[4], lanes[5], lanes[6]});
        };
        read(desc.startTime, constant->m_MotionStartX);
        read(desc.stopTime, constant->m_MotionStopX);
    }
    return !b.failed && ValidateClipMuscleConstant(*constant) ? constant : nullptr;
}
} // namespace strovan::build
