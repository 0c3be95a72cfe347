// An animation: keyed curves for the local rotation, position and scale of the transforms below a root, float curves
// for any other animatable value (component and script fields, material values), and a list of events sorted by
// time. Animation states play it (Animation/AnimationState.h) and are told when it changes. For the Animator it also
// holds a runtime clip record, one relocatable block in the clip's own allocator, made from its curves by
// BuildMuscleClip. Main thread only, except while the loading thread reads it.
#pragma once

#include "Animation/AnimationEvent.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Motion.h"
#include "Animation/Strovan/ClipConstant.h"
#include "Core/Math/AABB.h"
#include "Core/Math/AnimationCurve.h"
#include "Graphics/Meshes/CompressedAnimationCurve.h"
#include "Objects/PPtr.h"
#include "Scripting/MonoScript.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AnimationState;

struct Vector3Curve
{
    std::string path;
    Vector3AnimationCurve curve;

    static constexpr const char* GetTypeString() { return "Vector3Curve"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct FloatCurve
{
    std::string path;
    std::string attribute;
    std::int32_t classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;

    static constexpr const char* GetTypeString() { return "FloatCurve"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// The stored rotation curve with its path; the compressed form is CompressedAnimationCurve.
struct StoredQuaternionCurve
{
    QuaternionCurve value;

    static constexpr const char* GetTypeString() { return "QuaternionCurve"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.curve, "curve");
        transfer.Transfer(value.path, "path");
    }
};

class AnimationClip final : public Motion
{
    DECLARE_OBJECT_CLASS(AnimationClip, Motion)

public:
    // `m_AnimationType` of a clip that the legacy component plays, and of a human one.
    static constexpr std::int32_t kLegacyType = 1;
    static constexpr std::int32_t kHumanType = 3;
    // The class of a curve whose target is no component.
    static constexpr std::int32_t kNoComponentClass = -1;

    // Called with the clip and its state list whenever the clip changes, and with a null clip when it is destroyed.
    using ClipChangedCallback = void (*)(AnimationClip* clip, std::vector<AnimationState*>& states);

    explicit AnimationClip(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;

    // Adds, replaces or removes (a null curve) one curve; see the class comment for which set it lands in.
    void SetCurve(std::string_view path, std::int32_t classID, PPtr<MonoScript> script, std::string_view property,
                  const AnimationCurve* curve);
    void ClearCurves();
    void EnsureQuaternionContinuity();
    // Inserts a copy before the events of equal or later time.
    void AddEvent(const AnimationEvent& event);
    // The earliest and latest key or event time; (0, 1) for a clip with neither.
    std::pair<float, float> GetRange();
    // Appends to `destination` every curve of `source` between two times, moved to start at 0.
    static void CopyRange(const AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopFrame);
    void NotifyChanged();

    static void SetClipChangedCallback(ClipChangedCallback callback);

    const std::vector<QuaternionCurve>& GetRotationCurves() const { return m_RotationCurves; }
    const std::vector<Vector3Curve>& GetPositionCurves() const { return m_PositionCurves; }
    const std::vector<Vector3Curve>& GetScaleCurves() const { return m_ScaleCurves; }
    const std::vector<FloatCurve>& GetFloatCurves() const { return m_FloatCurves; }
    std::vector<AnimationEvent>& GetEvents() { return m_Events; }
    const std::vector<AnimationEvent>& GetEvents() const { return m_Events; }

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    std::int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(std::int32_t mode) { m_WrapMode = mode; }
    std::int32_t GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(std::int32_t type) { m_AnimationType = type; }
    bool IsHumanClip() const { return m_AnimationType == kHumanType; }
    bool IsCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    std::uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    // The runtime record the Animator samples; null until built.
    const strovan::ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClip; }
    // Makes the runtime record from the clip's curves: transform curves by node path and channel, float curves of
    // the Animator (path "", class Animator) as values that drive controller parameters. False when the curves give
    // no valid record; the clip then keeps none.
    bool BuildMuscleClip(bool dense);

    // The states that play the clip. They add and remove themselves.
    std::vector<AnimationState*>& GetStates() { return m_States; }

protected:
    ~AnimationClip() override;

private:
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);

    std::vector<AnimationState*> m_States;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    std::int32_t m_WrapMode = 0;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<AnimationEvent> m_Events;
    std::int32_t m_AnimationType = kLegacyType;
    std::uint32_t m_MuscleClipSize = 0;
    strovan::memory::ChainedAllocator m_ClipAllocator{4096};
    strovan::ClipMuscleConstant* m_MuscleClip = nullptr;
    std::pair<float, float> m_CachedRange{kInfinity, -kInfinity};
    AABB m_Bounds{};
};
