/*
 * Allocates skeleton poses and masks and does the arithmetic on them: copying, conversion between
 * local and global space, weighted sums and layering. The conversions follow parent indices,
 * either over the whole skeleton or along one chain from a node up to a stop node. A chain
 * conversion trusts the global transform just above its stop node, so that must be current before
 * the call. Node flags choose which nodes a copy or a layer touches. Loops over two poses run to
 * the shorter one.
 */
#include "Animation/Strovan/Skeleton.h"

#include "Animation/Memory/Construct.h"

#include <algorithm>
#include <cstring>

namespace strovan
{
using memory::Construct;
using memory::ConstructArray;

namespace
{
std::int32_t Parent(const Skeleton& skeleton, std::int32_t index)
{
    return skeleton.m_Node[static_cast<std::size_t>(index)].m_ParentId;
}

// Both bits are needed: a node inside the mask that the layer does not animate keeps its
// accumulated value, as does an animated node outside the mask.
bool HasLayerBits(std::uint32_t flags)
{
    return (flags & (kNodeInLayerMask | kNodeAnimatedByLayer)) == (kNodeInLayerMask | kNodeAnimatedByLayer);
}

// Calls `visit(node, parent)` for the chain from `stop` (or the root, if `stop` is not above it) down to `index`,
// top first, so that each node's parent is done before it. Chains deeper than 256 keep their lowest 256 nodes.
template <class Visit>
void ForChainDownwards(const Skeleton& skeleton, std::int32_t index, std::int32_t stop, const Visit& visit)
{
    std::int32_t chain[256];
    int depth = 0;
    // The walk collects the chain from the bottom up, and the loop below replays it in reverse.
    // For a chain 7, 4, 1 with stop 1 the visits run 1, 4, 7.
    for (std::int32_t node = index; node >= 0 && depth < 256; node = Parent(skeleton, node))
    {
        chain[depth++] = node;
        if (node == stop)
            break;
    }
    for (int k = depth - 1; k >= 0; --k)
        visit(chain[k], Parent(skeleton, chain[k]));
}
} // namespace

// A null skeleton gives a valid pose with no nodes. The transforms are constructed but not set to
// a rest pose.
SkeletonPose* NewSkeletonPose(const Skeleton* skeleton, Allocator& allocator)
{
    auto* pose = Construct<SkeletonPose>(allocator);
    if (pose == nullptr)
        return nullptr;
    const std::uint32_t count = skeleton != nullptr ? skeleton->m_Count : 0;
    pose->m_Count = count;
    pose->m_X.Set(ConstructArray<xform>(allocator, count, 16));
    // A pose that lost its array reports no nodes, so loops bounded by the count skip it.
    if (count != 0 && pose->m_X.IsNull())
        pose->m_Count = 0;
    return pose;
}

void FreeSkeletonPose(SkeletonPose* pose, Allocator& allocator)
{
    if (pose == nullptr)
        return;
    memory::DeallocateIfNotNull(pose->m_X.Get(), allocator);
    allocator.Deallocate(pose);
}

// Copies the elements, so the caller keeps its own array. If the copy cannot be allocated the mask
// is returned with a count of 0.
SkeletonMask* NewSkeletonMask(std::uint32_t count, const SkeletonMaskElement* elements, Allocator& allocator)
{
    auto* mask = Construct<SkeletonMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    SkeletonMaskElement* data = ConstructArray<SkeletonMaskElement>(allocator, count);
    mask->m_Count = data != nullptr ? count : 0;
    mask->m_Data.Set(data);
    if (data != nullptr)
        std::copy_n(elements, count, data);
    return mask;
}

void FreeSkeletonMask(SkeletonMask* mask, Allocator& allocator)
{
    if (mask == nullptr)
        return;
    memory::DeallocateIfNotNull(mask->m_Data.Get(), allocator);
    allocator.Deallocate(mask);
}

void PoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    const std::uint32_t n = std::min(source.m_Count, destination.m_Count);
    // Poses that share one array need no copy, and memmove also allows for ranges that overlap.
    if (n != 0 && source.m_X.Get() != destination.m_X.Get())
        std::memmove(static_cast<void*>(destination.m_X.Get()), source.m_X.Get(), n * sizeof(xform));
}

// Nodes without the mask bit keep what the destination held. Here the mask bit alone decides,
// unlike in the layer functions.
void PoseCopyMarked(const SkeletonPose& source, SkeletonPose& destination, const std::uint32_t* nodeFlags)
{
    const std::uint32_t n = std::min(source.m_Count, destination.m_Count);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if ((nodeFlags[i] & kNodeInLayerMask) != 0)
            destination.m_X[i] = source.m_X[i];
    }
}

// Sends source node i to destination node indices[i]. With indices 2, -1, 0 the first transform
// lands on node 2, the second is dropped and the third lands on node 0. Destination nodes that no
// index names are left unchanged.
void PoseScatter(const SkeletonPose& source, SkeletonPose& destination, std::uint32_t count,
                 const std::int32_t* indices)
{
    count = std::min(count, source.m_Count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (indices[i] >= 0 && static_cast<std::uint32_t>(indices[i]) < destination.m_Count)
            destination.m_X[static_cast<std::size_t>(indices[i])] = source.m_X[i];
    }
}

// A linear search that returns the first match, or -1, so the result must be checked before it is
// used as an index.
std::int32_t FindSkeletonNode(const Skeleton& skeleton, std::uint32_t id)
{
    for (std::uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        if (skeleton.m_ID[i] == id)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Sets the bits on `index` and each ancestor up to and including `stop`. If `stop` is not an
// ancestor, the walk goes on and marks the root as well.
void MarkChain(const Skeleton& skeleton, std::uint32_t* nodeFlags, std::int32_t index, std::int32_t stop,
               std::uint32_t bits)
{
    // The top of the chain is visited first; the result of an OR does not depend on the order.
    for (std::int32_t node = index; node >= 0; node = Parent(skeleton, node))
    {
        nodeFlags[node] |= bits;
        if (node == stop)
            break;
    }
}

void PoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    global.m_X[0] = local.m_X[0];
    // A single forward pass is enough only if parents are stored before their children, since each
    // node reads its parent's finished global transform.
    for (std::uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const std::int32_t parent = Parent(skeleton, static_cast<std::int32_t>(i));
        global.m_X[i] =
            parent >= 0 ? XformMul(global.m_X[static_cast<std::size_t>(parent)], local.m_X[i]) : local.m_X[i];
    }
}

// Refreshes the chain alone; siblings and nodes below `index` keep their old global transforms.
void PoseChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                            std::int32_t index, std::int32_t stop)
{
    ForChainDownwards(skeleton, index, stop, [&](std::int32_t node, std::int32_t parent) {
        global.m_X[node] = parent >= 0 ? XformMul(global.m_X[parent], local.m_X[node]) : local.m_X[node];
    });
}

// Writes rotations and leaves global translation and scale as they were. Normalizing at each link
// keeps rounding errors from building up along the chain.
void PoseChainRotationLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    std::int32_t index, std::int32_t stop)
{
    ForChainDownwards(skeleton, index, stop, [&](std::int32_t node, std::int32_t parent) {
        global.m_X[node].q =
            parent >= 0 ? Normalize4(QuatMul(global.m_X[parent].q, local.m_X[node].q)) : local.m_X[node].q;
    });
}

// Each node needs only its own and its parent's global transform, so the chain can be walked
// upwards without a buffer. The parent of `stop` is read too and must be valid.
void PoseChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                            std::int32_t index, std::int32_t stop)
{
    for (std::int32_t node = index; node >= 0; node = Parent(skeleton, node))
    {
        const std::int32_t parent = Parent(skeleton, node);
        local.m_X[node] = parent >= 0 ? XformInvMul(global.m_X[parent], global.m_X[node]) : global.m_X[node];
        if (node == stop)
            break;
    }
}

// With `index` equal to `stop` just one node is converted, which is how DistributeTwist restores a
// child.
void PoseChainRotationGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    std::int32_t index, std::int32_t stop)
{
    for (std::int32_t node = index; node >= 0; node = Parent(skeleton, node))
    {
        const std::int32_t parent = Parent(skeleton, node);
        local.m_X[node].q =
            parent >= 0 ? Normalize4(QuatMul(QuatConj(global.m_X[parent].q), global.m_X[node].q)) : global.m_X[node].q;
        if (node == stop)
            break;
    }
}

// Expresses each node as its difference from the reference, reference inverse times pose.
// PoseLayerAdditive multiplies such a difference on the right of the accumulated transform.
void PoseRelative(SkeletonPose& out, const SkeletonPose& pose, const SkeletonPose& reference)
{
    const std::uint32_t n = std::min({out.m_Count, pose.m_Count, reference.m_Count});
    for (std::uint32_t i = 0; i < n; ++i)
        out.m_X[i] = XformInvMul(reference.m_X[i], pose.m_X[i]);
}

namespace
{
// Running blend of transforms in any number: translations add up, rotations add up as quaternions,
// scales multiply as powers. Finish has to be called to get a usable rotation.
struct WeightedSum
{
    xform sum{float4{}, float4{}, kUnitScale};

    void Add(const xform& x, float w)
    {
        sum.t = sum.t + x.t * w;
        // q and -q are the same rotation, so a quaternion pointing away from the sum is added
        // negated; otherwise two nearly equal rotations could cancel out. For the first one the
        // dot product is 0 and its sign is kept.
        const float d = Dot4(sum.q, x.q);
        sum.q = sum.q + x.q * (d < 0.0f ? -w : w);
        // A weighted geometric mean: scales 4 and 1 at weight 0.5 each give 2 * 1 = 2. The
        // magnitude is accumulated apart from the sign, and the sign comes from the transform
        // added last.
        for (int lane = 0; lane < 4; ++lane)
            sum.s[lane] = SignOf(x.s[lane]) * std::fabs(sum.s[lane]) * std::pow(std::fabs(x.s[lane]), w);
    }

    xform Finish(float weightSum) const
    {
        xform r = sum;
        // Weight missing from 1 goes to the identity rotation, so a single input at 0.25 is mixed
        // with 0.75 of identity. Translation and scale need no such step, as they start from zero
        // and unit scale.
        const float residue = std::clamp(1.0f - weightSum, 0.0f, 1.0f);
        r.q = Normalize4(r.q + float4{0.0f, 0.0f, 0.0f, residue});
        return r;
    }
};
} // namespace

void PoseWeightedSum(SkeletonPose& out, SkeletonPose* const* poses, const float* weights, std::uint32_t count)
{
    float weightSum = 0.0f;
    for (std::uint32_t k = 0; k < count; ++k)
        weightSum += weights[k];
    for (std::uint32_t i = 0; i < out.m_Count; ++i)
    {
        WeightedSum sum;
        for (std::uint32_t k = 0; k < count; ++k)
        {
            // Poses may differ in length; one that lacks this node adds nothing to it.
            if (i < poses[k]->m_Count)
                sum.Add(poses[k]->m_X[i], weights[k]);
        }
        out.m_X[i] = sum.Finish(weightSum);
    }
}

// Does for single transforms, such as root motion, what PoseWeightedSum does for each node. A
// count of 0 yields zero translation, identity rotation and unit scale.
xform XformWeightedSum(const xform* transforms, const float* weights, std::uint32_t count)
{
    WeightedSum sum;
    float weightSum = 0.0f;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        sum.Add(transforms[k], weights[k]);
        weightSum += weights[k];
    }
    return sum.Finish(weightSum);
}

void PoseLayerOverride(SkeletonPose& accumulated, const SkeletonPose& layer, float weight,
                       const std::uint32_t* nodeFlags)
{
    // Written as a negated comparison so that a NaN weight also leaves the pose untouched.
    if (!(weight > 0.0f) || accumulated.m_Count == 0)
        return;
    const std::uint32_t n = std::min(accumulated.m_Count, layer.m_Count);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (!HasLayerBits(nodeFlags[i]))
            continue;
        // At full weight the layer's transform is copied exactly instead of passing through the
        // blend.
        accumulated.m_X[i] = weight >= 1.0f ? layer.m_X[i] : XformBlend(accumulated.m_X[i], layer.m_X[i], weight);
    }
}

void PoseLayerAdditive(SkeletonPose& accumulated, const SkeletonPose& layer, float weight,
                       const std::uint32_t* nodeFlags)
{
    if (!(weight > 0.0f) || accumulated.m_Count == 0)
        return;
    const std::uint32_t n = std::min(accumulated.m_Count, layer.m_Count);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // The layer holds differences, which are scaled towards no change by the weight and then
        // applied in the node's own frame by the right-hand multiplication.
        if (HasLayerBits(nodeFlags[i]))
            accumulated.m_X[i] = XformMul(accumulated.m_X[i], XformWeight(layer.m_X[i], weight));
    }
}
} // namespace strovan
