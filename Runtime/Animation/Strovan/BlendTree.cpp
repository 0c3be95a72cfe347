/*
 * Turns a blend tree and its parameter values into a list of weighted clips and a blended
 * duration. Evaluation walks the nodes in index order, splitting each node's weight among its
 * children by the rule of its blend type, and gathers the leaves that end up with a positive
 * weight. This relies on children being stored after their parent, which ValidateBlendTree checks
 * together with the array sizes that the weight functions index without further tests. The
 * workspace holds the scratch arrays for this walk and is overwritten by each evaluation.
 */
#include "Animation/Strovan/BlendTree.h"

#include "Animation/Memory/Construct.h"

#include <algorithm>
#include <cmath>

namespace strovan
{
using memory::Construct;
using memory::ConstructArray;

namespace
{
// Scales an angle of 0 to π to the range 0 to 1.
constexpr float kInversePi = 0.31830987f;

const BlendTreeNodeConstant& Node(const BlendTreeConstant& tree, std::uint32_t i)
{
    return *tree.m_NodeArray[i];
}

bool IsLeaf(const BlendTreeNodeConstant& node)
{
    return node.m_ClipID != -1;
}

// An unknown id, a parameter that is not a float, or an index past the value array reads as 0, so
// a tree can still be evaluated when a parameter is absent.
float ReadParameter(const BlendTreeConstant& tree, const BlendTreeValues& values, std::uint32_t id)
{
    const std::int32_t found = FindValueIndex(tree.m_BlendEventArrayConstant.Get(), id);
    if (found < 0 || values.m_Values == nullptr)
        return 0.0f;
    const ValueConstant& entry = tree.m_BlendEventArrayConstant->m_ValueArray[static_cast<std::uint32_t>(found)];
    if (entry.m_Type != kFloatType || entry.m_Index >= values.m_Values->m_FloatCount)
        return 0.0f;
    return values.m_Values->m_FloatValues[entry.m_Index];
}

// Each child's weight falls linearly from 1 at its own threshold to 0 at the neighbouring one. For
// thresholds 0, 1, 3 and x = 1.5 the weights are 0, 0.75 and 0.25. Needs at least one child and
// ascending thresholds.
void Weights1D(const Blend1dDataConstant& data, float* weights, float x)
{
    const std::uint32_t n = data.m_ChildCount;
    const float* t = data.m_ChildThresholdArray.Get();
    // Clamping gives the end child the full weight when x lies outside the thresholds; without it
    // the weights there would all be zero.
    x = std::clamp(x, t[0], t[n - 1]);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const float v = t[i];
        if (x >= v)
        {
            if (i + 1 == n)
            {
                weights[i] = 1.0f;
                continue;
            }
            const float b = t[i + 1];
            // Of two equal thresholds the upper child takes the weight, so the weights still add up to one.
            weights[i] = x > b || v == b ? 0.0f : (x - b) / (v - b);
        }
        else
        {
            if (i == 0)
            {
                weights[i] = 1.0f;
                continue;
            }
            const float b = t[i - 1];
            // For x below the threshold only the previous child matters: if x is below that one
            // too, another pair holds the weight.
            weights[i] = x < b || v == b ? 0.0f : (x - b) / (v - b);
        }
    }
}

bool AtOrigin(const float2& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

// Blends the nearest child direction on either side of the input, and gives what is left to the
// child at the origin or, without one, to all children equally.
void WeightsSimpleDirectional(const Blend2dDataConstant& data, std::uint32_t n, float* weights, float x, float y)
{
    const float2* p = data.m_ChildPositionArray.Get();
    std::fill_n(weights, n, 0.0f);
    if (n < 2)
    {
        if (n == 1)
            weights[0] = 1.0f;
        return;
    }
    // A zero input has no direction to compare, so a child at the origin takes everything, or else
    // all children share equally.
    if (x == 0.0f && y == 0.0f)
    {
        for (std::uint32_t i = 0; i < n; ++i)
        {
            if (AtOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        }
        std::fill_n(weights, n, 1.0f / static_cast<float>(n));
        return;
    }
    std::int32_t centre = -1;
    std::int32_t bestPositive = -1;
    std::int32_t bestNegative = -1;
    float bestPositiveDot = -100000.0f;
    float bestNegativeDot = -100000.0f;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (AtOrigin(p[i]))
        {
            // A second child at the origin ends the calculation with every weight at zero.
            if (centre >= 0)
            {
                std::fill_n(weights, n, 0.0f);
                return;
            }
            centre = static_cast<std::int32_t>(i);
            continue;
        }
        const float length = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
        const float ux = p[i].x / length;
        const float uy = p[i].y / length;
        const float d = x * ux + y * uy;
        // The sign of the cross product tells on which side of the child's direction the input
        // lies. Since the child direction has unit length, the larger dot product on a side means
        // the smaller angle. An input exactly along a child counts as the negative side.
        if (y * ux - x * uy > 0.0f)
        {
            if (d > bestPositiveDot)
            {
                bestPositiveDot = d;
                bestPositive = static_cast<std::int32_t>(i);
            }
        }
        else if (d > bestNegativeDot)
        {
            bestNegativeDot = d;
            bestNegative = static_cast<std::int32_t>(i);
        }
    }
    // Stays 1 when one side has no child, so the remainder step then hands out the full weight.
    float h = 1.0f;
    if (bestPositive >= 0 && bestNegative >= 0)
    {
        const float2 a = p[bestPositive];
        const float2 b = p[bestNegative];
        // Solves input = wa * a + wb * b by Cramer's rule. For a = (1, 0), b = (0, 1) and input
        // (0.25, 0.5) this gives 0.25 and 0.5, leaving h = 0.25. A zero determinant means that the
        // two positions are collinear with the origin, and both weights stay 0.
        const float det = b.y * a.x - b.x * a.y;
        float wa = 0.0f;
        float wb = 0.0f;
        if (det != 0.0f)
        {
            wa = (b.y * x - b.x * y) / det;
            wb = (a.x * y - a.y * x) / det;
        }
        h = 1.0f - wa - wb;
        // The input lies beyond the line between the two children, so nothing is left over and
        // their weights are scaled to add up to one. Input (1, 2) in the example above gives 1/3
        // and 2/3.
        if (h < 0.0f)
        {
            h = 0.0f;
            const float sum = wa + wb;
            if (sum > 0.0f)
            {
                wa /= sum;
                wb /= sum;
            }
        }
        else if (h > 1.0f)
        {
            // Both weights came out negative, which happens when the two children enclose the
            // input only across more than half a turn. They are dropped and the remainder takes
            // the full weight.
            h = 1.0f;
            wa = 0.0f;
            wb = 0.0f;
        }
        weights[bestPositive] = wa;
        weights[bestNegative] = wb;
    }
    if (centre >= 0)
        weights[centre] = h;
    else
    {
        // Added, not assigned, because two children may already hold weight. With just the two
        // children of the example, 0.25 and 0.5 become 0.375 and 0.625.
        for (std::uint32_t i = 0; i < n; ++i)
            weights[i] += h / static_cast<float>(n);
    }
}

// Angle from the child's direction to the input, positive counter-clockwise. A point at the origin
// has no direction and yields 0, which also avoids a division by zero.
float SignedAngle(float x, float y, const float2& p)
{
    if ((x == 0.0f && y == 0.0f) || AtOrigin(p))
        return 0.0f;
    const float lengths = std::sqrt(x * x + y * y) * std::sqrt(p.x * p.x + p.y * p.y);
    // Rounding can push the cosine slightly past ±1, where acos would return NaN.
    const float angle = std::acos(std::clamp((x * p.x + y * p.y) / lengths, -1.0f, 1.0f));
    return y * p.x - x * p.y < 0.0f ? -angle : angle;
}

void NormaliseOrShare(float* weights, std::uint32_t n)
{
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    if (sum > 0.0f)
    {
        for (std::uint32_t i = 0; i < n; ++i)
            weights[i] /= sum;
    }
    else
        std::fill_n(weights, n, 1.0f / static_cast<float>(n));
}

// Works in polar terms: each child is compared with the input by angle and by magnitude, and keeps
// the smallest influence left to it by its neighbours. The results are normalised at the end,
// since they need not add up to one.
void WeightsFreeformDirectional(const Blend2dDataConstant& data, std::uint32_t n, float2* vectors, float* weights,
                                float x, float y)
{
    const float2* p = data.m_ChildPositionArray.Get();
    const float* r = data.m_ChildMagnitudeArray.Get();
    const float2* pairs = data.m_ChildPairVectorArray.Get();
    const float* scales = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const float m = std::sqrt(x * x + y * y);
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    // x holds the signed angle and y the magnitude difference. All entries must be ready before
    // the next loop, which also reads those of the neighbours.
    for (std::uint32_t i = 0; i < n; ++i)
        vectors[i] = {SignedAngle(x, y, p[i]), m - r[i]};
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // The angle alone sets the upper bound: 1 when the input points along the child, 0 when it
        // points the opposite way.
        float w = 1.0f - std::fabs(vectors[i].x) * kInversePi;
        const MotionNeighborList& list = neighbours[i];
        for (std::uint32_t k = 0; k < list.m_Count; ++k)
        {
            const std::uint32_t j = list.m_NeighborArray[k];
            // The pair tables are n by n, and the entry for child i against neighbour j sits at i
            // + j * n.
            float o = pairs[i + j * n].x;
            const float t = pairs[i + j * n].y;
            const float s = scales[i + j * n];
            float a = vectors[i].x;
            const float g = vectors[i].y;
            // A child at the origin has no angle of its own, so the pair's angle is taken from the
            // input instead. For two children in the same direction the angle is dropped and
            // magnitude alone decides. An input at the origin counts as lying at the full pair
            // angle.
            if (AtOrigin(p[i]))
                o = vectors[j].x;
            else if (AtOrigin(p[j]))
                o = a;
            else if (o == 0.0f)
                a = 0.0f;
            else if (inputAtOrigin)
                a = o;
            const float denominator = t * t + o * o;
            // Measures how far the input has moved from child i towards child j: 1 at the child, 0
            // at the neighbour. With t = 0, o = 1 and a = 0.25 the influence is 0.75. A pair with
            // no extent sets no limit.
            const float influence = denominator != 0.0f ? 1.0f - (t * (g * s) + a * o) / denominator : 1.0f;
            if (influence <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, influence);
        }
        weights[i] = w;
    }
    NormaliseOrShare(weights, n);
}

// Does the same in plain x and y offsets, so magnitude and direction get no separate treatment.
void WeightsFreeformPlanar(const Blend2dDataConstant& data, std::uint32_t n, float2* vectors, float* weights, float x,
                           float y)
{
    const float2* p = data.m_ChildPositionArray.Get();
    const float2* pairs = data.m_ChildPairVectorArray.Get();
    const float* scales = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    for (std::uint32_t i = 0; i < n; ++i)
        vectors[i] = {x - p[i].x, y - p[i].y};
    for (std::uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        const MotionNeighborList& list = neighbours[i];
        for (std::uint32_t k = 0; k < list.m_Count; ++k)
        {
            const std::uint32_t j = list.m_NeighborArray[k];
            if (j == i)
                continue;
            const float2 pair = pairs[i + j * n];
            // Projects the input's offset onto the pair vector. With pair (2, 0), scale 0.25 and
            // offset (0.5, 0) the result is 1 - 0.25 * 1 = 0.75.
            const float u = 1.0f - scales[i + j * n] * (vectors[i].x * pair.x + vectors[i].y * pair.y);
            // One neighbour is enough to rule the child out, so the remaining ones need not be
            // tested.
            if (u < 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, u);
        }
        weights[i] = w;
    }
    // All weights zero (no neighbour lists agree) shares the weight equally rather than dividing by zero.
    NormaliseOrShare(weights, n);
}

// Upper bound on the leaves below a node that can carry weight at the same time. The depth limit
// ends the recursion even if the child links form a cycle.
std::uint32_t CountNodeLeaves(const BlendTreeConstant& tree, std::uint32_t index, int depth)
{
    const BlendTreeNodeConstant& node = Node(tree, index);
    std::uint32_t own = IsLeaf(node) ? 1 : 0;
    if (node.m_ChildCount == 0 || depth > 64)
        return own;
    // Two-dimensional blends can give weight to all their children at once, so the counts are
    // added up.
    if (node.m_BlendType != kBlend1D)
    {
        for (std::uint32_t k = 0; k < node.m_ChildCount; ++k)
            own += CountNodeLeaves(tree, node.m_ChildIndices[k], depth + 1);
        return own;
    }
    // A 1D blend has at most two adjacent children active, so the largest neighbouring pair
    // decides. Child counts 1, 3 and 2 give the pairs 4 and 5, hence 5.
    std::uint32_t best = own;
    std::uint32_t previous = CountNodeLeaves(tree, node.m_ChildIndices[0], depth + 1);
    for (std::uint32_t k = 1; k < node.m_ChildCount; ++k)
    {
        const std::uint32_t count = CountNodeLeaves(tree, node.m_ChildIndices[k], depth + 1);
        best = std::max(best, count + previous);
        previous = count;
    }
    // A single child forms no pair, and the loop above never ran for it.
    if (node.m_ChildCount == 1)
        best = std::max(best, previous);
    return best;
}
} // namespace

// Returns null if the record cannot be allocated. A tree without parameters gets a record whose
// m_Values stays null, which ReadParameter reads as 0.
BlendTreeValues* NewBlendTreeValues(const BlendTreeConstant& tree, Allocator& allocator)
{
    auto* values = Construct<BlendTreeValues>(allocator);
    if (values != nullptr && !tree.m_BlendEventArrayConstant.IsNull())
        values->m_Values = CreateValueArray(tree.m_BlendEventArrayConstant.Get(), allocator);
    return values;
}

void FreeBlendTreeValues(BlendTreeValues* values, Allocator& allocator)
{
    if (values == nullptr)
        return;
    DestroyValueArray(values->m_Values, allocator);
    allocator.Deallocate(values);
}

BlendTreeOutput* NewBlendTreeOutput(std::uint32_t capacity, Allocator& allocator)
{
    auto* output = Construct<BlendTreeOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    output->m_Leaves = ConstructArray<BlendTreeLeaf>(allocator, capacity);
    // If the leaf array could not be allocated the capacity is 0, so EvaluateBlendTree writes no
    // leaves.
    output->m_MaxLeafCount = output->m_Leaves != nullptr ? capacity : 0;
    return output;
}

void FreeBlendTreeOutput(BlendTreeOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    memory::DeallocateIfNotNull(output->m_Leaves, allocator);
    allocator.Deallocate(output);
}

// nodeCount must be at least the node count of any tree evaluated with this workspace, because the
// node weights are indexed by node. The child arrays can use the same size since a valid node has
// fewer children than the tree has nodes.
BlendTreeWorkspace* NewBlendTreeWorkspace(std::uint32_t nodeCount, Allocator& allocator)
{
    auto* workspace = Construct<BlendTreeWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_NodeWeights = ConstructArray<float>(allocator, nodeCount);
    workspace->m_ChildWeights = ConstructArray<float>(allocator, nodeCount);
    workspace->m_NearestNeighbors = ConstructArray<std::uint32_t>(allocator, nodeCount);
    workspace->m_ChildVectors = ConstructArray<float2>(allocator, nodeCount);
    workspace->m_NodeCount = nodeCount;
    return workspace;
}

void FreeBlendTreeWorkspace(BlendTreeWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    memory::DeallocateIfNotNull(workspace->m_NodeWeights, allocator);
    memory::DeallocateIfNotNull(workspace->m_ChildWeights, allocator);
    memory::DeallocateIfNotNull(workspace->m_NearestNeighbors, allocator);
    memory::DeallocateIfNotNull(workspace->m_ChildVectors, allocator);
    allocator.Deallocate(workspace);
}

// Only the freeform kinds use the workspace vectors. An unknown type leaves childWeights
// untouched, so the caller would see the previous node's values; ValidateBlendTree rejects such
// types.
void ComputeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights, float x,
                         float y)
{
    const std::uint32_t n = node.m_ChildCount;
    switch (node.m_BlendType)
    {
    case kBlend1D:
        Weights1D(*node.m_Blend1dData, childWeights, x);
        break;
    case kBlendSimpleDirectional2D:
        WeightsSimpleDirectional(*node.m_Blend2dData, n, childWeights, x, y);
        break;
    case kBlendFreeformDirectional2D:
        WeightsFreeformDirectional(*node.m_Blend2dData, n, workspace.m_ChildVectors, childWeights, x, y);
        break;
    case kBlendFreeformCartesian2D:
        WeightsFreeformPlanar(*node.m_Blend2dData, n, workspace.m_ChildVectors, childWeights, x, y);
        break;
    default:
        break;
    }
}

std::uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeValues& values, BlendTreeOutput& output,
                                BlendTreeWorkspace& workspace)
{
    // Marks every slot as unused, so entries past the returned count do not keep clips from an
    // earlier evaluation.
    for (std::uint32_t i = 0; i < output.m_MaxLeafCount; ++i)
        output.m_Leaves[i].m_ID = -1;
    output.m_Duration = 0.0f;
    std::uint32_t count = 0;
    if (tree.m_NodeCount != 0)
    {
        std::fill_n(workspace.m_NodeWeights, tree.m_NodeCount, 0.0f);
        // The root starts with the full weight, and each child receives its parent's weight times
        // its own share.
        workspace.m_NodeWeights[0] = 1.0f;
    }
    for (std::uint32_t j = 0; j < tree.m_NodeCount; ++j)
    {
        const BlendTreeNodeConstant& node = Node(tree, j);
        const float weight = workspace.m_NodeWeights[j];
        if (IsLeaf(node))
        {
            // A leaf without weight takes no slot, and further leaves are dropped once the output
            // is full. CountActiveLeaves gives a capacity that fits a tree.
            if (weight > 0.0f && count < output.m_MaxLeafCount)
            {
                BlendTreeLeaf& leaf = output.m_Leaves[count++];
                leaf.m_ID = node.m_ClipID;
                leaf.m_Weight = weight;
                // A negative duration marks a clip played backwards, while its length still counts
                // as positive. Durations 1 and -2 at weights 0.75 and 0.25 blend to 0.75 + 0.5 =
                // 1.25.
                leaf.m_Reverse = node.m_Duration < 0.0f;
                leaf.m_CycleOffset = node.m_CycleOffset;
                leaf.m_Mirror = node.m_Mirror;
                output.m_Duration += std::fabs(node.m_Duration) * weight;
            }
            continue;
        }
        if (node.m_ChildCount == 0)
            continue;
        const float x = ReadParameter(tree, values, node.m_BlendEventID);
        const float y = node.m_BlendType == kBlend1D ? 0.0f : ReadParameter(tree, values, node.m_BlendEventYID);
        ComputeChildWeights(node, workspace, workspace.m_ChildWeights, x, y);
        // m_ChildWeights is shared by all nodes, so its values are passed on before the next node
        // overwrites them.
        for (std::uint32_t k = 0; k < node.m_ChildCount; ++k)
            workspace.m_NodeWeights[node.m_ChildIndices[k]] = weight * workspace.m_ChildWeights[k];
    }
    // With no active leaf the duration is reported as 1 instead of the sum's 0.
    if (count == 0)
        output.m_Duration = 1.0f;
    return count;
}

std::uint32_t CountActiveLeaves(const BlendTreeConstant& tree)
{
    return tree.m_NodeCount == 0 ? 0 : CountNodeLeaves(tree, 0, 0);
}

bool ValidateBlendTree(const BlendTreeConstant& tree)
{
    if (tree.m_NodeCount != 0 && tree.m_NodeArray.IsNull())
        return false;
    for (std::uint32_t j = 0; j < tree.m_NodeCount; ++j)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[j].Get();
        if (node == nullptr)
            return false;
        const std::uint32_t n = node->m_ChildCount;
        // A node without children reads no blend data, so nothing more has to hold for it.
        if (n == 0)
            continue;
        // The workspace holds one child weight per node: a node cannot have more children than the tree has
        // nodes after the root, and only the four known kinds give their children weights.
        if (node->m_ChildIndices.IsNull() || n >= tree.m_NodeCount || node->m_BlendType > kBlendFreeformCartesian2D)
            return false;
        for (std::uint32_t k = 0; k < n; ++k)
        {
            // Children come after their parent, so the walk visits each node once.
            if (node->m_ChildIndices[k] <= j || node->m_ChildIndices[k] >= tree.m_NodeCount)
                return false;
        }
        if (node->m_BlendType == kBlend1D)
        {
            const Blend1dDataConstant* data = node->m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildCount != n || data->m_ChildThresholdArray.IsNull())
                return false;
            for (std::uint32_t k = 1; k < n; ++k)
            {
                // Written as a negated comparison so that a NaN threshold is rejected too. Equal
                // thresholds are allowed, as Weights1D handles them.
                if (!(data->m_ChildThresholdArray[k - 1] <= data->m_ChildThresholdArray[k]))
                    return false;
            }
        }
        else
        {
            const Blend2dDataConstant* data = node->m_Blend2dData.Get();
            if (data == nullptr || data->m_ChildPositionCount != n || data->m_ChildPositionArray.IsNull())
                return false;
            if (node->m_BlendType != kBlendSimpleDirectional2D)
            {
                const bool directional = node->m_BlendType == kBlendFreeformDirectional2D;
                // Both freeform kinds index full n by n pair tables and one neighbour list per
                // child; the magnitudes are read by the directional kind alone.
                if ((directional && (data->m_ChildMagnitudeCount != n || data->m_ChildMagnitudeArray.IsNull())) ||
                    data->m_ChildPairVectorCount != n * n || data->m_ChildPairVectorArray.IsNull() ||
                    data->m_ChildPairAvgMagInvCount != n * n || data->m_ChildPairAvgMagInvArray.IsNull() ||
                    data->m_ChildNeighborListCount != n || data->m_ChildNeighborListArray.IsNull())
                    return false;
                for (std::uint32_t i = 0; i < n; ++i)
                {
                    const MotionNeighborList& list = data->m_ChildNeighborListArray[i];
                    if (list.m_Count != 0 && list.m_NeighborArray.IsNull())
                        return false;
                    for (std::uint32_t k = 0; k < list.m_Count; ++k)
                    {
                        // A neighbour index selects positions, child vectors and pair table
                        // columns, all sized for n children.
                        if (list.m_NeighborArray[k] >= n)
                            return false;
                    }
                }
            }
        }
    }
    return true;
}
} // namespace strovan
