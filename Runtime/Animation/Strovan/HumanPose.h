// The human pose: a humanoid's body root, four limb goals (feet, then hands), a look-at target, each hand's finger
// values and the 52 body muscle values, independent of any particular skeleton. A new record holds the constructed
// state: identity transforms and zero values and weights. The pose operations live with the human code.
#pragma once

#include "Animation/Strovan/Xform.h"

#include <cstdint>

namespace strovan
{
inline constexpr int kGoalCount = 4;
inline constexpr int kHandDoFCount = 20;
inline constexpr int kBodyDoFCount = 52;

struct HumanGoal
{
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
};

struct HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

struct alignas(16) HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kBodyDoFCount] = {};
};

// A set of pose parts: bit 0 the root, bits 1-52 the muscle values, 53-56 the goals, 57 and 58 the hands.
struct HumanPoseMask
{
    std::uint32_t word[2] = {0, 0};

    bool Has(int bit) const { return (word[bit / 32] >> (bit % 32) & 1u) != 0; }
    void Clear(int bit) { word[bit / 32] &= ~(1u << (bit % 32)); }
    static constexpr HumanPoseMask Full() { return {{0xFFFFFFFFu, 0x07FFFFFFu}}; }
};

inline constexpr int kMaskRoot = 0;
inline constexpr int kMaskLeftHand = 57;
inline constexpr int kMaskRightHand = 58;
} // namespace strovan
