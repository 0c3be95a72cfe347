// Blend trees: a tree of nodes whose leaves are clips and whose inner nodes share their weight among their children
// by one or two float parameters, in one dimension or by direction or position in a plane. Evaluating a tree lists
// the leaves with a positive weight. The constants are read-only; the values, output and workspace records belong
// to one state of one Animator and are rewritten every frame.
#pragma once

#include "Animation/Strovan/ValueArray.h"

#include <cstdint>

namespace strovan
{
inline constexpr std::uint32_t kBlend1D = 0;
inline constexpr std::uint32_t kBlendSimpleDirectional2D = 1;
inline constexpr std::uint32_t kBlendFreeformDirectional2D = 2;
inline constexpr std::uint32_t kBlendFreeformCartesian2D = 3;

struct float2
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Blend1dDataConstant
{
    std::uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
};

struct MotionNeighborList
{
    std::uint32_t m_Count = 0;
    OffsetPtr<std::uint32_t> m_NeighborArray;
};

struct Blend2dDataConstant
{
    std::uint32_t m_ChildPositionCount = 0;
    OffsetPtr<float2> m_ChildPositionArray;
    std::uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    std::uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<float2> m_ChildPairVectorArray;
    std::uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    std::uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

struct BlendTreeNodeConstant
{
    std::uint32_t m_BlendType = kBlend1D;
    std::uint32_t m_BlendEventID = 0;
    std::uint32_t m_BlendEventYID = 0;
    std::uint32_t m_ChildCount = 0;
    OffsetPtr<std::uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    std::int32_t m_ClipID = -1;
    // Its sign is the playback direction, its size the duration factor.
    float m_Duration = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

struct BlendTreeConstant
{
    std::uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
    OffsetPtr<ValueArrayConstant> m_BlendEventArrayConstant;
};

struct BlendTreeValues
{
    ValueArray* m_Values = nullptr;
};

struct BlendTreeLeaf
{
    float m_Weight = 0.0f;
    std::int32_t m_ID = 0;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

static_assert(sizeof(BlendTreeLeaf) == 16);

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Leaves = nullptr;
    std::uint32_t m_MaxLeafCount = 0;
    float m_Duration = 0.0f;
};

struct BlendTreeWorkspace
{
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    std::uint32_t* m_NearestNeighbors = nullptr;
    float2* m_ChildVectors = nullptr;
    std::uint32_t m_NodeCount = 0;
};

BlendTreeValues* NewBlendTreeValues(const BlendTreeConstant& tree, Allocator& allocator);
void FreeBlendTreeValues(BlendTreeValues* values, Allocator& allocator);
BlendTreeOutput* NewBlendTreeOutput(std::uint32_t capacity, Allocator& allocator);
void FreeBlendTreeOutput(BlendTreeOutput* output, Allocator& allocator);
BlendTreeWorkspace* NewBlendTreeWorkspace(std::uint32_t nodeCount, Allocator& allocator);
void FreeBlendTreeWorkspace(BlendTreeWorkspace* workspace, Allocator& allocator);

// Lists the leaves of positive weight; returns their number. A parameter the values lack reads 0.
std::uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeValues& values, BlendTreeOutput& output,
                                BlendTreeWorkspace& workspace);
void ComputeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights, float x,
                         float y);
// The most leaves that can weigh at once: what sizes the blending workspace.
std::uint32_t CountActiveLeaves(const BlendTreeConstant& tree);
// True when child indices, data arrays and parameter ids are consistent with the node array.
bool ValidateBlendTree(const BlendTreeConstant& tree);
} // namespace strovan
