// The avatar constant: a character's skeleton, its default pose, its human (null for a generic character), the
// avatar node of each human bone and the node that carries the root motion. Read-only, shared by every Animator
// that uses the avatar.
#pragma once

#include "Animation/Strovan/Human.h"
#include "Animation/Strovan/Skeleton.h"

namespace strovan
{
struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    OffsetPtr<Human> m_Human;
    std::uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<std::int32_t> m_HumanSkeletonIndexArray;
    std::int32_t m_RootMotionBoneIndex = -1;
};

inline bool IsHumanAvatar(const AvatarConstant& avatar)
{
    return HasHumanSkeleton(avatar.m_Human.Get());
}

inline std::uint32_t AvatarNodeCount(const AvatarConstant& avatar)
{
    return avatar.m_AvatarSkeleton.IsNull() ? 0 : avatar.m_AvatarSkeleton->m_Count;
}

// True when the skeleton is a tree in node order, the default pose covers it and every index points inside.
bool ValidateAvatarConstant(const AvatarConstant& avatar);
} // namespace strovan
