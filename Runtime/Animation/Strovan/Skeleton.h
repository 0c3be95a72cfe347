// A character's skeleton as the animation runtime sees it: a tree of nodes in which every parent comes before its
// children, and poses of it, one xform per node, either local (relative to the parent) or global (relative to the
// skeleton's root space). The pose operations are plain functions over caller-owned records; only the New functions
// allocate. Skeletons live inside avatar constants and are read-only while poses are evaluated.
#pragma once

#include "Animation/Memory/Allocator.h"
#include "Animation/Memory/OffsetPtr.h"
#include "Animation/Strovan/Xform.h"

#include <cstdint>

namespace strovan
{
using memory::Allocator;
using memory::OffsetPtr;

// The bone axes of a human skeleton node; defined with the human code.
struct Axes;

struct SkeletonNode
{
    std::int32_t m_ParentId = -1;
    std::int32_t m_AxesId = -1;
};

struct Skeleton
{
    std::uint32_t m_Count = 0;
    OffsetPtr<SkeletonNode> m_Node;
    OffsetPtr<std::uint32_t> m_ID;
    std::uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;
};

struct SkeletonPose
{
    std::uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;
};

struct SkeletonMaskElement
{
    std::uint32_t m_Index = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    std::uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

// Per-node flag words of the controller evaluation: bit c says the last clip drove channel c (0-2 translation,
// 4-7 rotation, 8-10 scale), bit 12 + c that some clip drove it this frame.
inline constexpr std::uint32_t kChannelBits = 0x7F7;
inline constexpr std::uint32_t kTranslationBits = 0x7000;
inline constexpr std::uint32_t kRotationBits = 0xF0000;
inline constexpr std::uint32_t kScaleBits = 0x700000;
inline constexpr std::uint32_t kAnimatedChannelBits = kTranslationBits | kRotationBits | kScaleBits;
inline constexpr std::uint32_t kNodeInLayerMask = 1u << 24;
inline constexpr std::uint32_t kNodeAnimatedByLayer = 1u << 25;

SkeletonPose* NewSkeletonPose(const Skeleton* skeleton, Allocator& allocator);
void FreeSkeletonPose(SkeletonPose* pose, Allocator& allocator);
SkeletonMask* NewSkeletonMask(std::uint32_t count, const SkeletonMaskElement* elements, Allocator& allocator);
void FreeSkeletonMask(SkeletonMask* mask, Allocator& allocator);

// The copies work on the common prefix of the two poses.
void PoseCopy(const SkeletonPose& source, SkeletonPose& destination);
void PoseCopyMarked(const SkeletonPose& source, SkeletonPose& destination, const std::uint32_t* nodeFlags);
// destination[indices[i]] = source[i]; indices outside the destination are skipped.
void PoseScatter(const SkeletonPose& source, SkeletonPose& destination, std::uint32_t count,
                 const std::int32_t* indices);

// -1 when no node has the id; the first one in node order otherwise.
std::int32_t FindSkeletonNode(const Skeleton& skeleton, std::uint32_t id);
// ORs `bits` into `index` and its ancestors up to `stop` (or the root when stop is not on the way).
void MarkChain(const Skeleton& skeleton, std::uint32_t* nodeFlags, std::int32_t index, std::int32_t stop,
               std::uint32_t bits);

void PoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void PoseChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                            std::int32_t index, std::int32_t stop);
void PoseChainRotationLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    std::int32_t index, std::int32_t stop);
void PoseChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                            std::int32_t index, std::int32_t stop);
void PoseChainRotationGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    std::int32_t index, std::int32_t stop);

// out[i] = reference[i]⁻¹ ∘ pose[i]; out may be pose.
void PoseRelative(SkeletonPose& out, const SkeletonPose& pose, const SkeletonPose& reference);
// The weighted sum of `count` poses, with an identity residue when the weights add up to less than one.
void PoseWeightedSum(SkeletonPose& out, SkeletonPose* const* poses, const float* weights, std::uint32_t count);
// The same rule over single transforms.
xform XformWeightedSum(const xform* transforms, const float* weights, std::uint32_t count);
// Lay a layer over the accumulated pose on the nodes whose flags carry both layer bits.
void PoseLayerOverride(SkeletonPose& accumulated, const SkeletonPose& layer, float weight,
                       const std::uint32_t* nodeFlags);
void PoseLayerAdditive(SkeletonPose& accumulated, const SkeletonPose& layer, float weight,
                       const std::uint32_t* nodeFlags);
} // namespace strovan
