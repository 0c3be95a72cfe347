/*
 * Advances one playing clip: its time, its fade weight and the events it passes. UpdateTime drives
 * a step: it turns global time into state time, wraps it by mode, lets FireEvents walk the clip's
 * sorted events and ends in UpdateFading, which may stop the state. m_Time runs on unwrapped,
 * while m_WrappedTime is the place in the clip. The walk keeps its position in m_EventIndex and
 * the walk bits, so a jump in time or a turn of direction must request a new seek. Each state also
 * stands in its clip's list, through which clip changes reach it.
 */
#include "Animation/AnimationState.h"

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationManager.h"
#include "Core/Log/Log.h"
#include "Core/Math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Multiplies the weight difference when a fade has no real length. From 0 to 1 it gives 100000 per
// second, so a step of 0.016 s overshoots and StepFade sets the weight to 1.
constexpr float kFadeRateAtOnce = 100000.0f;
constexpr float kShortestFade = 0.001f;
constexpr float kSameTarget = 0.0001f;
constexpr float kSlowestFade = 0.0001f;
constexpr float kActiveWeight = 0.0001f;

int SignOf(float value)
{
    return value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
}
} // namespace

AnimationState::~AnimationState()
{
    // The wrapper is released first, while the state is still whole and has its clip.
    if (s_ReleaseWrapper != nullptr && m_WrapperHandle != 0)
        s_ReleaseWrapper(*this);
    LeaveClip();
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    // A state that is set up again must leave the old clip's list, or that clip would keep telling
    // it of changes.
    LeaveClip();
    m_Clip = clip;
    m_Name = name;
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kQueued | kAutoFadeStarted | kMarkedForRemoval | kWalkBits |
                 kClone | kHasEvents);
    if (isClone)
        m_Flags |= kClone;
    if (m_Clip != nullptr)
        m_Clip->GetStates().push_back(this);
    ReadClip();
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    SetWalkState(kWalkMustSeek);
    // Follows the range and the speed, because the stop time is computed from both; the one made
    // by ReadClip still used the earlier speed and mode.
    SetWrapMode(wrapMode);
    SetTime(0.0);
    m_DirtyBits = kRebindDirty | kSortDirty;
}

// Copies what the state needs from the clip. Without a clip the last range stays.
void AnimationState::ReadClip()
{
    if (m_Clip == nullptr)
    {
        m_Flags &= ~kHasEvents;
        return;
    }
    std::tie(m_RangeStart, m_RangeEnd) = m_Clip->GetRange();
    if (m_Clip->GetEvents().empty())
        m_Flags &= ~kHasEvents;
    else
        m_Flags |= kHasEvents;
    UpdateStopTime();
}

void AnimationState::LeaveClip()
{
    if (m_Clip == nullptr)
        return;
    std::erase(m_Clip->GetStates(), this);
    m_Clip = nullptr;
}

// A null clip means it is being destroyed. The pointers are then dropped directly: LeaveClip would
// erase from the very list this loop walks. Either way each state must bind its curves again.
void AnimationState::OnClipChanged(AnimationClip* clip, std::vector<AnimationState*>& states)
{
    for (AnimationState* state : states)
    {
        if (clip == nullptr)
        {
            state->m_Clip = nullptr;
            state->m_Flags &= ~kHasEvents;
        }
        else
        {
            state->ReadClip();
        }
        state->m_DirtyBits |= kRebindDirty;
    }
    if (clip == nullptr)
        states.clear();
}

// Maps a time into the clip's range, which is half open, so the end itself goes through the
// switch. Default leaves an outside time as it is.
double AnimationState::WrapStateTime(double time) const
{
    const double start = m_RangeStart;
    const double end = m_RangeEnd;
    if (time >= start && time < end)
        return time;
    const double length = end - start;
    const auto mode = static_cast<AnimationWrapMode>(m_WrapMode);
    double wrapped = time;
    switch (mode)
    {
    case AnimationWrapMode::Once:
    case AnimationWrapMode::ClampForever:
        wrapped = time >= end ? end : start;
        break;
    case AnimationWrapMode::Loop:
        // A range of no length has no second time to go to.
        wrapped = length > 0.0 ? start + (time - start) - length * std::floor((time - start) / length) : start;
        break;
    case AnimationWrapMode::PingPong:
        // The distance from the turning point, taken from the end. With a range of 0 to 2, time
        // 2.5 gives 1.5, time 3 gives 1 and time 5, on the second way out, gives 1 again.
        wrapped =
            length > 0.0
                ? start + length -
                      std::abs((time - start) - 2.0 * length * std::floor((time - start) / (2.0 * length)) - length)
                : start;
        break;
    default:
        break;
    }
    // An infinite time makes the loop arithmetic NaN; the start stands in for it.
    return std::isnan(wrapped) ? start : wrapped;
}

// The event index belongs to the old time, so the next walk has to seek.
void AnimationState::SetTime(double time)
{
    m_Time = std::isnan(time) ? m_RangeStart : time;
    m_WrappedTime = static_cast<float>(WrapStateTime(m_Time));
    SetWalkState(kWalkMustSeek);
}

// The time at which the state ends by itself: the end when running forward, the start when running
// backward, and infinity for modes that run on. It must be renewed whenever range, speed or mode
// changes.
void AnimationState::UpdateStopTime()
{
    const auto mode = static_cast<AnimationWrapMode>(m_WrapMode);
    if (mode == AnimationWrapMode::Default || mode == AnimationWrapMode::Once)
        m_StopTime = m_Speed >= 0.0f ? m_RangeEnd : m_RangeStart;
    else
        m_StopTime = m_Speed >= 0.0f ? kInfinity : -kInfinity;
}

// Counts the passes through the range. With a range of 0 to 2, time 1 is leg 0, time 3 is leg 1
// and time -1 is leg -1. Ping-pong runs against the clip on odd legs.
double AnimationState::GetLeg(double time) const
{
    const double length = static_cast<double>(m_RangeEnd) - m_RangeStart;
    return length > 0.0 ? std::floor((time - m_RangeStart) / length) : 0.0;
}

void AnimationState::SetSpeed(float speed)
{
    // Suspended means that a handler set the speed to 0 at an event, and the index still names
    // that event. On restart it moves one on in the clip's direction, so the event does not fire
    // twice.
    if (GetWalkState() == kWalkSuspended)
    {
        if (speed != 0.0f)
        {
            SetWalkState(0);
            int step = speed > 0.0f ? 1 : -1;
            // On an odd leg the clip runs against the speed. Comparing with 0 also catches
            // negative odd legs, whose remainder is -1.
            if (static_cast<AnimationWrapMode>(m_WrapMode) == AnimationWrapMode::PingPong &&
                SaturateToInteger<std::int64_t>(GetLeg(m_Time)) % 2 != 0)
                step = -step;
            m_EventIndex += step;
        }
    }
    else if (SignOf(speed) != SignOf(m_Speed))
    {
        SetWalkState(kWalkMustSeek);
    }
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = static_cast<float>(WrapStateTime(m_Time));
    UpdateStopTime();
}

void AnimationState::SetLayer(int layer)
{
    m_Layer = layer;
    m_DirtyBits |= kSortDirty;
}

void AnimationState::SetEnabled(bool enabled)
{
    // The clock restarts here, so the time spent disabled does not count as one large step.
    // ForceEnabled leaves the clock alone.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetAnimationGlobalTime();
    ForceEnabled(enabled);
}

void AnimationState::ForceEnabled(bool enabled)
{
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= ~kEnabled;
}

bool AnimationState::IsActive() const
{
    return m_Clip != nullptr && IsEnabled() && m_Weight > kActiveWeight;
}

void AnimationState::Stop()
{
    // Tested before the enabled flag is cleared below; a queued clone is done once it stops.
    if (IsQueuedClone() && IsEnabled())
        MarkForRemoval();
    m_Flags &= ~(kEnabled | kFading | kStopWhenFaded);
    m_Time = 0.0;
    m_WrappedTime = static_cast<float>(WrapStateTime(0.0));
    SetWalkState(kWalkMustSeek);
}

// Sets a rate in weight per second: from 0.2 to 1 in 0.4 s is 2. A running fade to the same target
// keeps its rate if that is faster, so repeated calls do not slow it down.
void AnimationState::FadeTo(float target, float length, bool stopWhenFaded)
{
    const float rate = length > kShortestFade ? (target - m_Weight) / length : (target - m_Weight) * kFadeRateAtOnce;
    const bool keepRunning =
        IsFading() && std::abs(m_TargetWeight - target) < kSameTarget && std::abs(m_FadeSpeed) > std::abs(rate);
    if (!keepRunning)
        m_FadeSpeed = rate;
    // With the weight already at the target the rate is 0 and StepFade would never pass the
    // target. A large rate ends the fade at the next step.
    if (std::abs(m_FadeSpeed) < kSlowestFade)
        m_FadeSpeed = kFadeRateAtOnce;
    m_TargetWeight = target;
    m_Flags |= kFading;
    m_Flags &= ~kAutoFadeStarted;
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    else
        m_Flags &= ~kStopWhenFaded;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kAutoFadeStarted);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    else
        m_Flags &= ~kStopWhenFaded;
}

// Returns true only when the fade's end stopped the state. The tests are strict, so a weight that
// lands exactly on the target finishes one step later.
bool AnimationState::StepFade(float delta, bool atOnce)
{
    m_Weight += delta * m_FadeSpeed;
    const bool reached = atOnce || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                         (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!reached)
        return false;
    m_Weight = m_TargetWeight;
    m_Flags &= ~(kFading | kAutoFadeStarted);
    if ((m_Flags & kStopWhenFaded) == 0)
        return false;
    // Kept before Stop resets the time, so the place where the state stopped is not lost.
    m_WrappedTimeAtStop = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    const auto mode = static_cast<AnimationWrapMode>(m_WrapMode);
    bool stopped = false;
    if ((mode == AnimationWrapMode::Default || mode == AnimationWrapMode::Once) && (m_Flags & kAutoFadeStarted) == 0)
    {
        // How far the time is into the closing fade. With a stop time of 2 and a fade of 0.5, time
        // 1.6 gives 0.1, and the fade starts with that much already done.
        const double d =
            m_Speed >= 0.0f ? m_Time - (m_StopTime - m_FadeOutLength) : m_StopTime + m_FadeOutLength - m_Time;
        if (d > 0.0)
        {
            FadeTo(0.0f, m_FadeOutLength, true);
            m_Flags |= kAutoFadeStarted;
            // Without a fade length the weight drops to 0 and the state stops in this call.
            stopped = StepFade(static_cast<float>(d), m_FadeOutLength == 0.0f);
        }
    }
    if (IsFading())
        stopped = StepFade(deltaTime, false) || stopped;
    return stopped;
}

// Fires the events from the current index up to and including the target. Returns false when a
// handler moved the state, marked it for removal or took its clip; the caller must then leave the
// wrapped time alone.
bool AnimationState::FireEvents(float target, bool forward, Animation& component)
{
    if (m_Clip == nullptr)
        return true;
    // Finds the first event at or after the wrapped time, or, going backward, the last at or
    // before it. With events at 0.5, 1 and 1 and the time at 1, that is index 1 forward and 2
    // backward.
    if (GetWalkState() == kWalkMustSeek)
    {
        const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
        int index = -1;
        if (forward)
        {
            const auto found =
                std::ranges::find_if(events, [&](const AnimationEvent& e) { return e.time >= m_WrappedTime; });
            if (found != events.end())
                index = static_cast<int>(found - events.begin());
        }
        else
        {
            for (int i = static_cast<int>(events.size()) - 1; i >= 0 && index < 0; --i)
                if (events[i].time <= m_WrappedTime)
                    index = i;
        }
        if (index >= 0)
        {
            m_EventIndex = index;
            SetWalkState(0);
        }
        else
        {
            // Remembered, so later steps need not search again until a jump, a turn or a new round
            // resets the walk.
            SetWalkState(kWalkNoneAhead);
        }
    }
    if (GetWalkState() != 0)
        return true;
    const int step = forward ? 1 : -1;
    // Clip and event count are read again each turn, since the handler may have changed both.
    while (m_Clip != nullptr && m_EventIndex >= 0 && m_EventIndex < static_cast<int>(m_Clip->GetEvents().size()))
    {
        // A handler may add events to the clip, or remove the clip: it gets a copy of the event.
        const AnimationEvent event = m_Clip->GetEvents()[m_EventIndex];
        if (forward ? event.time > target : event.time < target)
            break;
        const int firedIndex = m_EventIndex;
        const float wrappedBefore = m_WrappedTime;
        const double timeBefore = m_Time;
        const int signBefore = SignOf(m_EffectiveSpeed);
        // Moved on before the call, so a handler that leaves the time alone finds this event
        // already behind the walk.
        m_EventIndex += step;
        component.FireEvent(event, *this);
        if (IsMarkedForRemoval() || m_Clip == nullptr)
            return false;
        // SetTime, Stop and a change of the speed's sign all request a seek, which is how a
        // handler's interference is noticed.
        if (GetWalkState() != kWalkMustSeek)
            continue;
        // If only the direction changed, the time goes back to the event. In a plain forward step
        // to 1.3 with an event at 1, m_Time has already reached 1.3 and loses 0.3.
        if (SignOf(m_EffectiveSpeed) != signBefore && m_WrappedTime == wrappedBefore && m_Time == timeBefore)
        {
            // Turned round at this event: go on from here towards the event before it. The time went the way of the
            // speed, which on the way back of a ping-pong is against the way of the clip.
            m_Time = timeBefore - signBefore * std::abs(static_cast<double>(target) - event.time);
            m_WrappedTime = event.time;
            if (m_EffectiveSpeed != 0.0f)
            {
                SetWalkState(0);
                m_EventIndex = firedIndex - step;
            }
            else
            {
                // The index stays on the fired event; SetSpeed relies on this when it resumes.
                SetWalkState(kWalkSuspended);
                m_EventIndex = firedIndex;
            }
        }
        return false;
    }
    return true;
}

bool AnimationState::UpdateTime(double globalTime, Animation& component)
{
    const auto deltaTime = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float advance = deltaTime * m_EffectiveSpeed;
    // A zero or infinite advance leaves the time alone, but fading still goes on below.
    if (advance != 0.0f && std::isfinite(advance))
    {
        m_Time += advance;
        const float before = m_WrappedTime;
        float wrapped = before + advance;
        const bool walks = (m_Flags & kHasEvents) != 0;
        const bool forward = m_EffectiveSpeed >= 0.0f;
        bool walkEnded = false;
        // Once a handler has ended the walk, a second part of the same step is skipped. The result
        // is also true without events, so callers check walks before they touch the index.
        auto walk = [&](float target, bool towardsEnd) {
            if (walks && !walkEnded)
                walkEnded = !FireEvents(target, towardsEnd, component);
            return !walkEnded;
        };
        const int eventCount = m_Clip != nullptr ? static_cast<int>(m_Clip->GetEvents().size()) : 0;
        switch (static_cast<AnimationWrapMode>(m_WrapMode))
        {
        case AnimationWrapMode::Default: {
            // The wrapped time adds up in float and may fall a little short of the time, which decides the stop:
            // walk to whichever is further, so an event at the end fires before the state stops there.
            const auto time = static_cast<float>(m_Time);
            walk(forward ? std::max(wrapped, time) : std::min(wrapped, time), forward);
            break;
        }
        case AnimationWrapMode::Once:
        case AnimationWrapMode::ClampForever:
            wrapped = static_cast<float>(
                std::clamp(m_Time, static_cast<double>(m_RangeStart), static_cast<double>(m_RangeEnd)));
            // The target is the unclamped time, which has reached or passed the end when the state
            // stops, so an event at the end still fires.
            walk(static_cast<float>(m_Time), forward);
            break;
        case AnimationWrapMode::Loop:
            // A step over the end is walked in two parts. With a range of 0 to 2, going from 1.8
            // by 0.5 fires the events up to 2 and then those from the first up to 0.3.
            if (before + advance >= m_RangeEnd)
            {
                wrapped = static_cast<float>(WrapStateTime(m_Time));
                if (walk(m_RangeEnd, true) && walks)
                {
                    // Set by hand, because a seek would start from m_WrappedTime, which still
                    // holds the time before the step.
                    m_EventIndex = 0;
                    SetWalkState(0);
                    walk(wrapped, true);
                }
            }
            else if (before + advance < m_RangeStart)
            {
                wrapped = static_cast<float>(WrapStateTime(m_Time));
                if (walk(m_RangeStart, false) && walks)
                {
                    m_EventIndex = eventCount - 1;
                    SetWalkState(0);
                    walk(wrapped, false);
                }
            }
            else
            {
                walk(wrapped, forward);
            }
            break;
        case AnimationWrapMode::PingPong: {
            wrapped = static_cast<float>(WrapStateTime(m_Time));
            const auto legBefore = SaturateToInteger<std::int64_t>(GetLeg(m_Time - advance));
            const auto legAfter = SaturateToInteger<std::int64_t>(GetLeg(m_Time));
            const bool evenLeg = legAfter % 2 == 0;
            // The clip runs forward when the speed does so on an even leg, or when a negative
            // speed runs on an odd one.
            const bool legForward = evenLeg == forward;
            if (legBefore == legAfter)
            {
                walk(wrapped, legForward);
            }
            else if (legForward)
            {
                if (walk(m_RangeStart, false) && walks)
                {
                    // An event at the start has just fired on the way down to it, so the way back
                    // begins with the next one.
                    const bool firstAtStart = eventCount > 0 && m_Clip->GetEvents().front().time == m_RangeStart;
                    m_EventIndex = firstAtStart ? 1 : 0;
                    SetWalkState(0);
                    walk(wrapped, true);
                }
            }
            else if (walk(m_RangeEnd, true) && walks)
            {
                // The same at the far end: of three events with the last at the end, the walk back
                // begins at index 1.
                const bool lastAtEnd = eventCount > 0 && m_Clip->GetEvents().back().time == m_RangeEnd;
                m_EventIndex = lastAtEnd ? eventCount - 2 : eventCount - 1;
                SetWalkState(0);
                walk(wrapped, false);
            }
            break;
        }
        default:
            LogError("Unknown wrapMode");
            break;
        }
        // A handler that set the time, stopped the state or turned it round has placed it already.
        if (!walkEnded)
            m_WrappedTime = wrapped;
    }
    // A state marked by a handler is about to go, so it is not faded any further.
    if (IsMarkedForRemoval())
        return false;
    return UpdateFading(deltaTime);
}

// Reads and clears in one go, so each change is handed out once.
int AnimationState::TakeDirtyBits()
{
    return std::exchange(m_DirtyBits, 0);
}

void AnimationState::AllocateCurveTable(std::size_t count)
{
    m_Curves = std::make_shared<CurveTable>(count, nullptr);
    m_OwnsCurves = true;
}

// Shares ownership of the table, which lives as long as one state holds it. If the source
// allocates anew later, this state keeps the old table.
void AnimationState::ShareCurveTable(AnimationState& source)
{
    m_Curves = source.m_Curves;
    m_OwnsCurves = false;
}

// Null stands for no table, an index past its end and a slot that is not filled.
const void* AnimationState::GetCurve(std::size_t index) const
{
    return m_Curves != nullptr && index < m_Curves->size() ? (*m_Curves)[index] : nullptr;
}
