// The human constant of a humanoid avatar: its own skeleton of human bones, with everything the human steps read.
// The controller evaluation reads only the leading fields.
#pragma once

#include "Animation/Strovan/Skeleton.h"

namespace strovan
{
struct Human
{
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    float m_Scale = 1.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
};

inline bool HasHumanSkeleton(const Human* human)
{
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count != 0;
}
} // namespace strovan
