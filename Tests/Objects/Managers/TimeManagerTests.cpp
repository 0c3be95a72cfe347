/*
 * Drives the time manager with chosen real durations and checks the frame clock, the fixed steps,
 * the scale and the stored settings. BeginFrameAfter starts a frame, and RunFixedSteps then runs
 * the fixed steps that the frame clock has made due. The first two frames after a reset or level
 * load take nominal values instead of measured ones, so tests of measured time run those opening
 * frames first.
 */
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace
{
using testing::ElementsAre;
using testing::FloatEq;
using testing::IsEmpty;
using testing::SizeIs;

class TimeManagerTest : public GameManagersTest
{
protected:
    static TimeManager& Time() { return *GetTimeManager(); }

    float DeltaAfter(double seconds)
    {
        BeginFrameAfter(seconds);
        return Time().GetDeltaTime();
    }

    // The times that the frame's fixed steps see.
    static std::vector<float> RunFixedSteps()
    {
        // During the loop the manager reports the fixed step's own time and delta. The
        // StepFixedTime call that returns false ends this and brings the frame's time back, so the
        // loop must run to its end.
        std::vector<float> times;
        while (Time().StepFixedTime())
        {
            EXPECT_TRUE(Time().IsInFixedStep());
            EXPECT_EQ(Time().GetDeltaTime(), Time().GetFixedDeltaTime());
            EXPECT_FLOAT_EQ(Time().GetInverseDeltaTime(), 1.0f / Time().GetFixedDeltaTime());
            times.push_back(static_cast<float>(Time().GetCurrentTime()));
        }
        return times;
    }

    static void LoadSettings(float fixedStep, float maximumStep, float timeScale)
    {
        // The three floats must stand in the order of the stored fields. The cast compiles because
        // three floats fill exactly 12 bytes.
        const auto bytes = std::bit_cast<std::array<std::uint8_t, 12>>(std::array{fixedStep, maximumStep, timeScale});
        ReadObjectFromBuffer(Time(), bytes, kNoTransferFlags);
        Time().CheckConsistency();
        Time().OnLoaded(LoadMode::FromFile);
    }
};

TEST_F(TimeManagerTest, RealTimeDrivesTheClockFromTheThirdFrameAfterAReset)
{
    for (const char* const after : {"construction", "a reset"})
    {
        BeginFrameAfter(5.0);
        // The first frame stays at time 0 however long it took, and reports the nominal step of
        // 0.02 as its delta.
        EXPECT_EQ(Time().GetCurrentTime(), 0.0) << after;
        EXPECT_EQ(Time().GetDeltaTime(), 0.02f) << after;
        EXPECT_EQ(Time().GetInverseDeltaTime(), 50.0f) << after;
        EXPECT_THAT(RunFixedSteps(), ElementsAre(0.0f)) << after;
        EXPECT_FLOAT_EQ(DeltaAfter(5.0), 0.02f) << after;
        EXPECT_FLOAT_EQ(DeltaAfter(0.25), 0.25f) << after;
        EXPECT_EQ(Time().GetFrameCount(), 3) << after;
        EXPECT_EQ(Time().GetRenderFrameCount(), 3) << after;
        // Real time counts all the seconds, 5 + 5 + 0.25, whatever the game clock made of them.
        EXPECT_EQ(Time().GetRealtime(), 10.25) << after;
        // The clock stands at 0.02 + 0.25 = 0.27. The step at 0 has already run, which leaves
        // those from 0.02 to 0.26.
        EXPECT_THAT(RunFixedSteps(), SizeIs(13)) << after;

        // A level load before the reset, with its own two opening frames.
        Time().OnLevelLoaded();
        RunOpeningFrames();
        Time().ResetTime();
        EXPECT_EQ(Time().GetFrameCount(), 0);
        EXPECT_EQ(Time().GetRenderFrameCount(), 0);
        EXPECT_EQ(Time().GetRealtime(), 0.0);
        EXPECT_EQ(Time().GetTimeSinceLevelLoad(), 0.0);
    }
}

TEST_F(TimeManagerTest, AFrameIsBoundedAndScaledAndOwesNothingToTheNext)
{
    struct Frame
    {
        float scale;
        double realSeconds;
        float delta;
        // One over the delta, or 1 for a delta too short to divide by.
        float inverse;
    };
    // Within a millionth of 1 the scale counts as 1; one float step further it scales.
    const float nearlyOne = 1.0f + 8 * std::numeric_limits<float>::epsilon();
    // Eight epsilons are about 0.95 millionths and nine about 1.07, so the two values lie on
    // either side of the limit.
    const float overOne = 1.0f + 9 * std::numeric_limits<float>::epsilon();
    // The bounds apply to real seconds, before the scale: 2 seconds are cut to a third and doubled
    // to 0.6667, and 0 seconds are raised to 1e-5 and doubled to 2e-5. The 0.1 that follows the
    // capped frames stays 0.1, so the time cut off is not made up later.
    const Frame frames[] = {
        {1.0f, 2.0, 0.33333334f, 3.0f},
        {1.0f, 0.34, 0.33333334f, 3.0f},
        {1.0f, 0.1, 0.1f, 10.0f},
        {1.0f, 0.0, 1e-5f, 1.0f},
        {2.0f, 0.1, 0.2f, 5.0f},
        {2.0f, 2.0, 0.6666667f, 1.5f},
        {2.0f, 0.0, 2e-5f, 50000.0f},
        {0.5f, 0.1, 0.05f, 20.0f},
        {0.0f, 0.1, 0.0f, 1.0f},
        {nearlyOne, 0.1, 0.1f, 10.0f},
        {overOne, 0.1, 0.1f * overOne, 1.0f / (0.1f * overOne)},
        {1.0f, 0.1, 0.1f, 10.0f},
    };

    RunOpeningFrames();
    for (const Frame& frame : frames)
    {
        Time().SetTimeScale(frame.scale);
        // This comparison allows a difference of 4 float steps. Scaling 0.1 by nearlyOne would
        // move it by more than that, so the row does show that the scale is ignored.
        EXPECT_FLOAT_EQ(DeltaAfter(frame.realSeconds), frame.delta) << frame.scale << " x " << frame.realSeconds;
        EXPECT_FLOAT_EQ(Time().GetInverseDeltaTime(), frame.inverse) << frame.scale << " x " << frame.realSeconds;
    }
}

TEST_F(TimeManagerTest, TimeSpentPausedOrLoadingNeverReachesTheGame)
{
    RunOpeningFrames();
    Time().DidPause();
    // The 60 seconds are replaced by the nominal step, and the next frame is measured again.
    EXPECT_FLOAT_EQ(DeltaAfter(60.0), 0.02f);
    EXPECT_FLOAT_EQ(DeltaAfter(0.1), 0.1f);

    // The nominal step is game time, and so scaled.
    Time().SetTimeScale(0.5f);
    Time().DidPause();
    EXPECT_FLOAT_EQ(DeltaAfter(60.0), 0.01f);
    Time().SetTimeScale(1.0f);

    Time().OnLevelLoaded();
    BeginFrameAfter(60.0);
    EXPECT_EQ(Time().GetTimeSinceLevelLoad(), 0.0);
    EXPECT_FLOAT_EQ(DeltaAfter(60.0), 0.02f);
    // The opening frames give 0.02, and the later ones add 0.02, 0.1, 0.01 and 0.02. The first
    // frame after the level load adds nothing.
    EXPECT_NEAR(Time().GetCurrentTime(), 0.17, 1e-6);
}

TEST_F(TimeManagerTest, SmoothingStartsAtTheFirstMeasuredDelta)
{
    RunOpeningFrames();
    BeginFrameAfter(0.1);
    // The nominal steps of the opening frames have no share in this, or the value would lie below
    // 0.1.
    EXPECT_FLOAT_EQ(Time().GetSmoothDeltaTime(), 0.1f);
    BeginFrameAfter(0.28);
    // The new delta counts for five ninths, not a half: 0.1 + 5/9 * 0.18 = 0.2.
    EXPECT_FLOAT_EQ(Time().GetSmoothDeltaTime(), 0.2f);
}

TEST_F(TimeManagerTest, FixedStepsCatchUpWithTheFrameClockAndCarryTheRemainder)
{
    BeginFrameAfter(0.0);
    EXPECT_THAT(RunFixedSteps(), ElementsAre(0.0f));

    // The nominal step after a reset lands the frame clock on the next fixed time, which runs.
    BeginFrameAfter(0.0);
    EXPECT_THAT(RunFixedSteps(), ElementsAre(FloatEq(0.02f)));

    BeginFrameAfter(0.041);
    // The clock goes from 0.02 to 0.061, which makes two steps due and leaves 0.001 over. At 0.071
    // none is due, and at 0.081 the step at 0.08 is.
    EXPECT_THAT(RunFixedSteps(), ElementsAre(FloatEq(0.04f), FloatEq(0.06f)));
    EXPECT_FALSE(Time().IsInFixedStep());
    EXPECT_NEAR(Time().GetCurrentTime(), 0.061, 1e-6);

    BeginFrameAfter(0.01);
    EXPECT_THAT(RunFixedSteps(), IsEmpty());
    BeginFrameAfter(0.01);
    EXPECT_THAT(RunFixedSteps(), ElementsAre(FloatEq(0.08f)));
}

TEST_F(TimeManagerTest, AScaleOutOfRangeIsRefused)
{
    LogCapture log;
    // 100 is still allowed. The other three are refused with an error each and leave the scale at
    // 100; NaN needs care, as it passes a test that merely asks for too small or too large.
    for (float scale : {100.0f, 101.0f, -1.0f, NAN})
        Time().SetTimeScale(scale);

    EXPECT_EQ(Time().GetTimeScale(), 100.0f);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>(3, "Time.timeScale is out of range. Needs to be between 0 and 100."));
}

// Settings files name the fields so, in this order.
TEST_F(TimeManagerTest, TheStoredFieldsAreTheStepsAndTheScale)
{
    TypeTree tree;
    BuildTypeTree(Time(), tree, kNoTransferFlags);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.GetName());
    // LoadSettings relies on this order.
    EXPECT_THAT(names, ElementsAre("Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"));
}

TEST_F(TimeManagerTest, StoredStepsAreBroughtIntoRange)
{
    RunOpeningFrames();
    // NaN ends at the lower bound like a step of zero, and the 11 below is cut to the upper bound
    // of 10.
    for (float tooShort : {0.0f, NAN})
    {
        LoadSettings(tooShort, 1.0f, 1.0f);
        EXPECT_EQ(Time().GetFixedDeltaTime(), 0.0001f);
    }

    LoadSettings(11.0f, 1.0f, 0.5f);
    EXPECT_EQ(Time().GetFixedDeltaTime(), 10.0f);
    // This is the fixed step of 10 at half scale, although 60 seconds have passed and the stored
    // maximum is 1.
    EXPECT_FLOAT_EQ(DeltaAfter(60.0), 5.0f);
    // The loaded step is the fixed steps' own, with its inverse and smoothed delta.
    ASSERT_TRUE(Time().StepFixedTime());
    EXPECT_EQ(Time().GetSmoothDeltaTime(), 10.0f);
    EXPECT_FLOAT_EQ(Time().GetInverseDeltaTime(), 0.1f);
}
} // namespace
