// The human constant: how one humanoid skeleton carries the human bones, with the proportions and factors that the
// human steps read. It is plain data inside the avatar constant, shared read-only by every Animator on that avatar.
#pragma once

#include "Animation/Strovan/HandPoseOps.h"
#include "Animation/Strovan/HumanPoseOps.h"
#include "Animation/Strovan/Skeleton.h"

#include <cstdint>

namespace strovan
{
struct Human
{
    OffsetPtr<Skeleton> m_Skeleton;
    // Local transforms that every retarget starts from.
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    // Skeleton units per human-pose unit.
    float m_Scale = 1.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
    // The reference body transform; its rotation is the body orientation of the reference pose.
    xform m_RootX;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    // Skeleton node of each human bone, -1 for one the skeleton lacks; and the share of body mass of each.
    std::int32_t m_HumanBoneIndex[kHumanBoneCount];
    float m_HumanBoneMass[kHumanBoneCount];
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    // How far a planted foot's goal sits above the sole, along the goal's z axis.
    float m_FeetSpacing = 0.0f;

    bool HasBone(int bone) const { return m_HumanBoneIndex[bone] >= 0; }
    int Node(int bone) const { return m_HumanBoneIndex[bone]; }
};

inline bool HasHumanSkeleton(const Human* human)
{
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count != 0;
}

// The centre of one human bone's body part, from a pose of global transforms.
float4 BodyPartCentre(const Human& human, const SkeletonPose& global, int bone);
// The body's orientation from hips and upper arms, relative to the reference body rotation.
float4 BodyOrientation(const Human& human, const SkeletonPose& global);
// The body root: centre of mass, body orientation and unit scale. A zero total mass puts the centre at the hips.
xform ComputeBodyRoot(const Human& human, const SkeletonPose& global);
} // namespace strovan
