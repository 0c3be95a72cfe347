// Owns game time. Once a frame it moves the frame clock by the scaled and capped real time that
// has passed; it then hands out fixed steps until the fixed clock has caught up. The active time
// is the fixed clock inside a fixed step and the frame clock otherwise. Real time comes from
// Platform/RealtimeClock.h. Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"

#include <cstdint>

class TimeManager final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager)

public:
    explicit TimeManager(MemoryLabel label);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Begins a frame.
    void Update();

    // Enters the next fixed step, or answers false and returns to the frame clock when none is due.
    bool StepFixedTime();

    // Starts both clocks and the frame counts again from zero.
    void ResetTime();

    // The next frame advances by one nominal step, so that paused time never reaches the game.
    void DidPause();

    // The next frame does not advance, and the one after it advances by one nominal step.
    void OnLevelLoaded();

    // Refuses, with an error, a scale outside 0 to 100.
    void SetTimeScale(float scale);
    float GetTimeScale() const { return m_TimeScale; }

    // The active time, in seconds.
    double GetCurrentTime() const { return m_ActiveTime.current; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.current + m_LevelLoadOffset; }
    float GetDeltaTime() const { return m_ActiveTime.delta; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothedDelta; }
    float GetInverseDeltaTime() const { return m_ActiveTime.inverseDelta; }

    double GetFixedTime() const { return m_FixedTime.current; }
    float GetFixedDeltaTime() const { return m_FixedTime.delta; }
    bool IsInFixedStep() const { return m_InFixedStep; }

    std::int32_t GetFrameCount() const { return m_FrameCount; }
    std::int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }

    // Real seconds since the last reset, whatever the scale and the pauses.
    double GetRealtime() const;

private:
    struct TimeHolder
    {
        double current = 0.0;
        double last = 0.0;
        float delta = 0.0f;
        float smoothedDelta = 0.0f;
        float smoothingWeight = 0.0f;
        float inverseDelta = 0.0f;
    };

    void AdvanceByNominalStep();
    void AdvanceByRealTime();
    void AdvanceScaled(float unscaledStep);
    void SetTime(double time);
    void MoveFrameClock(double time);

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFrameAfterPause = true;
    bool m_FirstFixedFrame = true;
    std::int32_t m_FrameCount = 0;
    std::int32_t m_RenderFrameCount = 0;

    // Real time minus this is where the frame clock would stand now at scale 1.
    double m_ZeroTime = 0.0;
    double m_RealZeroTime = 0.0;
    double m_LevelLoadOffset = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumStep = 1.0f / 3.0f;
};

// Null until the global managers are loaded.
TimeManager* GetTimeManager();
