// The controller constant: its layers, the state machines they run, its parameters and the values clips may drive,
// with their defaults. Read-only and shared by every Animator that plays the controller; validated once when it is
// made or loaded, so that evaluation can index it without checks.
#pragma once

#include "Animation/Strovan/AvatarConstant.h"
#include "Animation/Strovan/HumanPose.h"
#include "Animation/Strovan/StateMachine.h"

namespace strovan
{
inline constexpr std::uint32_t kOverrideLayer = 0;
inline constexpr std::uint32_t kAdditiveLayer = 1;
// Layer flags: the layer supplies the previous left or right foot.
inline constexpr std::uint32_t kLayerLeftFeetFlag = 1u << 21;
inline constexpr std::uint32_t kLayerRightFeetFlag = 1u << 22;

struct BodyMaskElement
{
    std::uint32_t m_ID = 0;
    float m_Weight = 0.0f;
};

struct BodyMask
{
    std::uint32_t m_Count = 0;
    OffsetPtr<BodyMaskElement> m_Data;
};

struct LayerConstant
{
    std::uint32_t m_StateMachineIndex = 0;
    std::uint32_t m_StateMachineMotionSetIndex = 0;
    OffsetPtr<BodyMask> m_BodyMask;
    HumanPoseMask m_HumanMask = HumanPoseMask::Full();
    std::uint32_t m_Flags = 0;
    std::uint32_t m_LayerBlendingMode = kOverrideLayer;
    float m_DefaultWeight = 1.0f;
    bool m_IKPass = false;
    bool m_SyncedLayerAffectsTiming = false;
};

struct ControllerConstant
{
    std::uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    std::uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// True when every layer, state machine, blend tree and value index of the controller refers to what exists.
bool ValidateControllerConstant(const ControllerConstant& controller);
} // namespace strovan
