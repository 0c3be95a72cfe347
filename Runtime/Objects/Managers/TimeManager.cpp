#include "Objects/Managers/TimeManager.h"

#include "Core/Log/Log.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/RealtimeClock.h"

#include <cmath>

namespace
{
constexpr float kDefaultFixedStep = 0.02f;
constexpr float kShortestFixedStep = 0.0001f;
constexpr float kLongestFixedStep = 10.0f;

// The length of a frame whose real duration says nothing about the game.
constexpr float kNominalStep = 0.02f;
constexpr float kShortestStep = 1e-5f;

constexpr float kLargestTimeScale = 100.0f;
constexpr float kUnscaledTolerance = 1e-6f;

// The share of the newest delta in the smoothed delta.
constexpr float kSmoothingRate = 0.2f;
} // namespace

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.delta, "Fixed Timestep");
    transfer.Transfer(m_MaximumStep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
}

INSTANTIATE_OBJECT_TRANSFER(TimeManager);

TimeManager::TimeManager(MemoryLabel label) : GlobalGameManager(label)
{
    m_FixedTime.delta = kDefaultFixedStep;
    ResetTime();
}

void TimeManager::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    m_FixedTime.inverseDelta = 1.0f / m_FixedTime.delta;
    m_FixedTime.smoothedDelta = m_FixedTime.delta;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();

    // fmax also replaces a stored NaN, with which the fixed steps of a frame would never end.
    m_FixedTime.delta = std::fmin(std::fmax(m_FixedTime.delta, kShortestFixedStep), kLongestFixedStep);
    m_MaximumStep = std::fmax(m_MaximumStep, m_FixedTime.delta);
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
    }
    else if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        AdvanceByNominalStep();
    }
    else
    {
        AdvanceByRealTime();
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.current + m_FixedTime.delta;
    m_InFixedStep = m_FirstFixedFrame || next <= m_DynamicTime.current;
    if (m_InFixedStep)
    {
        m_FixedTime.last = m_FixedTime.current;
        if (!m_FirstFixedFrame)
            m_FixedTime.current = next;
        m_FirstFixedFrame = false;
    }

    m_ActiveTime = m_InFixedStep ? m_FixedTime : m_DynamicTime;
    return m_InFixedStep;
}

void TimeManager::ResetTime()
{
    m_DynamicTime = {};
    if (IsPlayingFlagSet())
    {
        m_DynamicTime.delta = kNominalStep;
        m_DynamicTime.inverseDelta = 1.0f / kNominalStep;
    }
    m_ActiveTime = m_DynamicTime;

    m_FixedTime.current = 0.0;
    m_FixedTime.last = 0.0;
    m_FixedTime.inverseDelta = 1.0f / m_FixedTime.delta;

    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrame = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_ZeroTime = GetRealtimeSinceStartup();
    m_RealZeroTime = m_ZeroTime;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::DidPause()
{
    m_FirstFrameAfterPause = true;
}

void TimeManager::OnLevelLoaded()
{
    m_LevelLoadOffset = -m_DynamicTime.current;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    if (scale >= 0.0f && scale <= kLargestTimeScale)
        m_TimeScale = scale;
    else
        LogError("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

double TimeManager::GetRealtime() const
{
    return GetRealtimeSinceStartup() - m_RealZeroTime;
}

void TimeManager::AdvanceByNominalStep()
{
    AdvanceScaled(kNominalStep);

    // The step was not measured, so the smoothing starts again with the next one.
    m_DynamicTime.smoothingWeight = 0.0f;
    m_ActiveTime.smoothingWeight = 0.0f;
}

void TimeManager::AdvanceByRealTime()
{
    const double elapsed = GetRealtimeSinceStartup() - m_ZeroTime;
    const double step = elapsed - m_DynamicTime.current;

    if (step > m_MaximumStep)
        AdvanceScaled(m_MaximumStep);
    else if (step < kShortestStep)
        AdvanceScaled(kShortestStep);
    else if (std::abs(m_TimeScale - 1.0f) < kUnscaledTolerance)
        MoveFrameClock(elapsed); // Game time keeps pace with real time, and so cannot drift from it.
    else
        AdvanceScaled(static_cast<float>(step));
}

void TimeManager::AdvanceScaled(float unscaledStep)
{
    SetTime(m_DynamicTime.current + unscaledStep * m_TimeScale);
}

// Moves the frame clock, and has the next frame measured from this moment.
void TimeManager::SetTime(double time)
{
    MoveFrameClock(time);
    m_ZeroTime = GetRealtimeSinceStartup() - time;
}

void TimeManager::MoveFrameClock(double time)
{
    TimeHolder& clock = m_DynamicTime;
    clock.last = clock.current;
    clock.current = time;
    clock.delta = static_cast<float>(clock.current - clock.last);
    clock.inverseDelta = clock.delta > kShortestStep ? 1.0f / clock.delta : 1.0f;

    clock.smoothingWeight = clock.smoothingWeight * (1.0f - kSmoothingRate) + kSmoothingRate;
    const float share = kSmoothingRate / clock.smoothingWeight;
    clock.smoothedDelta = clock.delta * share + (1.0f - share) * clock.smoothedDelta;

    m_ActiveTime = clock;
}

TimeManager* GetTimeManager()
{
    return GetManagerSlot<TimeManager>(ManagerSlot::TimeManager);
}
