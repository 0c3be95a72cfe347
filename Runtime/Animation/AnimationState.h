// The playback record of one clip inside one Animation component: where in the clip it is, how fast it goes, how it
// wraps at the ends of the clip's range, how much it weighs in the blend and how that weight fades, and which of the
// clip's events fall due. Time is kept in double precision against the global clock. Owned by its component, which
// deletes it; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnimationClip;
class Animation;
struct AnimationEvent;

// State and component wrap modes.
enum class AnimationWrapMode : std::int32_t
{
    Default = 0,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

class AnimationState
{
public:
    // The pending dirty bits that the component collects.
    static constexpr int kRebindDirty = 1;
    static constexpr int kSortDirty = 2;

    // One entry per bound curve: the clip's curve for that binding, or null.
    using CurveTable = std::vector<const void*>;

    AnimationState() = default;
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);

    void SetTime(double time);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    // The speed that advances time: the speed, unless a synchronised layer overrides it.
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    void SetLayer(int layer);
    int GetLayer() const { return m_Layer; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetTargetWeight() const { return m_TargetWeight; }

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    void Stop();
    void FadeTo(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }

    // Advances by the global time since the last update. True when a fade stopped the state during this call.
    // Events fire through `component`, which must outlive the call.
    bool UpdateTime(double globalTime, Animation& component);

    // The wrapped value of a time under this state's range and wrap mode.
    double WrapStateTime(double time) const;

    // The earliest and latest key or event time of the clip.
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeEnd() const { return m_RangeEnd; }

    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    bool IsClone() const { return (m_Flags & kClone) != 0; }
    bool IsQueuedClone() const { return (m_Flags & kQueued) != 0; }
    void SetQueuedClone() { m_Flags |= kQueued; }
    bool IsMarkedForRemoval() const { return (m_Flags & kMarkedForRemoval) != 0; }
    void MarkForRemoval() { m_Flags |= kMarkedForRemoval; }
    // Whether the state takes part in sampling: it has a clip, is enabled and weighs something.
    bool IsActive() const;

    // For the one pass that writes the pose of states that have just stopped.
    float GetWrappedTimeAtStop() const { return m_WrappedTimeAtStop; }
    void SetWrappedTime(float time) { m_WrappedTime = time; }
    void ForceEnabled(bool enabled);

    int TakeDirtyBits();

    // The curve table. A queued clone shares its source's, which keeps it.
    void AllocateCurveTable(std::size_t count);
    void ShareCurveTable(AnimationState& source);
    const void* GetCurve(std::size_t index) const;
    void SetCurve(std::size_t index, const void* curve) { (*m_Curves)[index] = curve; }
    bool OwnsCurveTable() const { return m_OwnsCurves; }

    // The clip changed (or was destroyed, `clip` null). Installed once, for every clip.
    static void OnClipChanged(AnimationClip* clip, std::vector<AnimationState*>& states);

    // A managed wrapper's GC handle, kept by the bindings; zero when none.
    std::uint32_t& GetWrapperHandle() { return m_WrapperHandle; }
    // Set by the bindings to free the handle and clear the wrapper's pointer.
    static inline void (*s_ReleaseWrapper)(AnimationState&) = nullptr;

private:
    static constexpr int kFading = 0x1;
    static constexpr int kEnabled = 0x2;
    static constexpr int kStopWhenFaded = 0x4;
    static constexpr int kQueued = 0x8;
    static constexpr int kAutoFadeStarted = 0x20;
    static constexpr int kMarkedForRemoval = 0x40;
    static constexpr int kHasEvents = 0x80;
    static constexpr int kClone = 0x100;
    static constexpr int kWalkMustSeek = 0x200;
    static constexpr int kWalkNoneAhead = 0x400;
    static constexpr int kWalkSuspended = kWalkMustSeek | kWalkNoneAhead;
    static constexpr int kWalkBits = kWalkSuspended;

    void ReadClip();
    void LeaveClip();
    void UpdateStopTime();
    int GetWalkState() const { return m_Flags & kWalkBits; }
    void SetWalkState(int walk) { m_Flags = (m_Flags & ~kWalkBits) | walk; }
    // Fires the events up to `target`. False when a handler left the walk needing a new seek.
    bool FireEvents(float target, bool forward, Animation& component);
    bool StepFade(float delta, bool atOnce);
    bool UpdateFading(float deltaTime);
    double GetLeg(double time) const;

    std::uint32_t m_WrapperHandle = 0;
    // Shared with the queued clones made from this state.
    std::shared_ptr<CurveTable> m_Curves;
    bool m_OwnsCurves = false;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_TargetWeight = 0.0f;
    int m_Flags = 0;
    int m_EventIndex = -1;
    int m_DirtyBits = 0;
    int m_WrapMode = 0;
    float m_FadeSpeed = 0.0f;
    float m_WrappedTimeAtStop = 0.0f;
    float m_RangeStart = 0.0f;
    float m_RangeEnd = 0.0f;
    AnimationClip* m_Clip = nullptr;
    std::string m_Name;
    std::string m_ParentName;
};
