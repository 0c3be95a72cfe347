/*
 * Feeds scripted readings through a replay device, or starts the services with no sensors behind
 * them, and checks what arrives in the engine's acceleration events, motion records, last location
 * and last heading. A replay test parses its script first, then Start binds the device and starts
 * the services, and each Tick brings one frame. The bound device, the records, the orientation and
 * the gyroscope setting outlive a single test, so the fixture resets them around each one. The
 * last test needs none of that and checks only the errors of the script parser.
 */
#include "Services/Sensors/LocationServiceDelegate.h"
#include "Services/Sensors/MotionManagerDriver.h"

#include "Input/SensorRecords.h"
#include "Input/TouchTable.h"
#include "Platform/Replay/ReplayDevice.h"
#include "Platform/Sensors/AbsentSensors.h"
#include "Tests/Support/MathMatchers.h"
#include "Tests/Support/QuietEventSink.h"

#include <gmock/gmock.h>

namespace
{
using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::FloatNear;
using testing::IsEmpty;

// The engine's sensors over a real device driver, ticked as the shell ticks them: the device's events, then the
// motion read and the touch table's frame.
class SensorDriverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The state and the records are global, so a fix or a failed status from an earlier test
        // would otherwise show up in this one.
        GetLocationServiceState() = {};
        SetLastLocation({});
        SetLastHeading({});
        ResetTouchTable();
    }
    void TearDown() override
    {
        // The services stop while their device is still bound; only then is the device taken away.
        StopLocationServices();
        StopMotionUpdates();
        SetSensorDevice(nullptr);
        // Tests that never set the gyroscope or the orientation rely on finding it off and the
        // readings unturned.
        SetGyroscopeEnabled(false);
        SetContentOrientation(ScreenOrientation::Unknown);
    }

    void Start(PlatformDevice& device, int accelerometerFrequency)
    {
        // The device has to be bound first, because StartMotionUpdates makes no manager without
        // one.
        SetSensorDevice(&device.GetServices().sensors);
        // The frequency is in samples a second, and 0 leaves the accelerometer off.
        StartMotionUpdates(accelerometerFrequency);
        StartLocationServices();
    }
    void Tick(PlatformDevice& device)
    {
        // Two refreshes at 60 a second make a tick 1/30 of a second long, which the sample counts
        // and timestamps below build on.
        device.WaitForTick(2);
        device.PumpEvents(m_Sink);
        ReadDeviceMotion();
        // The tick's samples can still be read after the frame advances; those of the next tick
        // then replace them, so a test looks at the events between two ticks.
        GetTouchTable().AdvanceFrame();
    }

    QuietEventSink m_Sink;
    // The devices outlive the managers that TearDown stops.
    ReplayDevice m_Replay;
    AbsentSensorDevice m_Absent;
};

// All readings above the first wait arrive in the first Tick, and the second acceleration in the
// next. The attitude is a quarter turn about z: 0.70710677 is both the sine and the cosine of half
// of 90 degrees.
constexpr const char* kReadings = R"(
sensor acceleration 1 0 0
sensor gyro 0.5 0 0
sensor attitude 0 0 0.70710677 0.70710677
sensor gravity 0 -1 0
sensor rotation-rate 1 0 2
sensor user-acceleration 0.25 0 0
location 48.5 11.25 520 65 10
heading 10 12 30 -5 -40
wait 1
sensor acceleration 0 0 -1
wait 1
)";

TEST_F(SensorDriverTest, ReplayedMotionLocationAndHeadingReachTheRecordsInTheInterfacesAxes)
{
    ReplayDevice& replay = m_Replay;
    ASSERT_EQ(replay.Parse(kReadings, "run"), "");
    SetContentOrientation(ScreenOrientation::LandscapeRight);
    // Device motion runs only with the gyroscope enabled, and the setting is read at the start, so
    // it comes before Start.
    SetGyroscopeEnabled(true);
    Start(replay, 60);

    Tick(replay);
    // Two samples at 60 a second in a tick of two refreshes, (1, 0, 0) turned to (0, 1, 0).
    EXPECT_THAT(GetAccelerationEvents(), ElementsAre(FieldsAre(0.0f, 1.0f, 0.0f, _),
                                                     FieldsAre(0.0f, 1.0f, 0.0f, FloatNear(1.0f / 60.0f, 1e-6f))));
    const MotionRecords& motion = GetMotionRecords();
    EXPECT_EQ(motion.rawRotationRate, Vector3f(0.0f, 0.5f, 0.0f));
    // Landscape right takes (x, y, z) to (-y, x, z), so gravity (0, -1, 0) becomes (1, 0, 0).
    EXPECT_EQ(motion.gravity, Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(motion.rotationRate, Vector3f(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(motion.userAcceleration, Vector3f(0.0f, 0.25f, 0.0f));
    // The quarter turn times the landscape-right rotation (0, 0, 0.707, -0.707) gives w = -0.5 -
    // 0.5 = -1 and z = 0.5 - 0.5 = 0. The products are rounded, hence a close match and not an
    // equal one.
    EXPECT_THAT(motion.attitude, IsCloseTo(Quaternionf(0.0f, 0.0f, 0.0f, -1.0f)));

    const LocationRecord& location = GetLastLocation();
    EXPECT_THAT((std::tuple{location.latitude, location.longitude, location.altitude, location.horizontalAccuracy,
                            location.verticalAccuracy}),
                FieldsAre(48.5f, 11.25f, 520.0f, 65.0f, 10.0f));
    // The first tick ends two refreshes into the replay, and the fix carries that time.
    EXPECT_DOUBLE_EQ(location.timestamp, 2.0 / 60.0);
    const HeadingRecord& heading = GetLastHeading();
    // Landscape right adds 90 degrees to both headings, 10 to 100 and 12 to 102, and turns the raw
    // vector like any other reading, (30, -5) to (5, 30).
    EXPECT_THAT((std::tuple{heading.magneticHeading, heading.trueHeading, heading.rawX, heading.rawY, heading.rawZ}),
                FieldsAre(100.0f, 102.0f, 5.0f, 30.0f, -40.0f));
    EXPECT_DOUBLE_EQ(heading.timestamp, 2.0 / 60.0);
    EXPECT_EQ(GetLocationServiceState().locationStatus, LocationServiceStatus::Running);
    EXPECT_EQ(GetLocationServiceState().headingStatus, LocationServiceStatus::Running);

    // The next frame has only its own samples, of the new reading.
    Tick(replay);
    // The first sample's interval is measured from the last sample of the previous tick, so it is
    // 1/60 across the frame boundary too.
    EXPECT_THAT(GetAccelerationEvents(), ElementsAre(FieldsAre(0.0f, 0.0f, -1.0f, FloatNear(1.0f / 60.0f, 1e-6f)),
                                                     FieldsAre(0.0f, 0.0f, -1.0f, _)));
}

// A reading of (1, 2, 3) on the device's axes, as each interface orientation sees it: the sample and the motion read.
TEST_F(SensorDriverTest, EachOrientationTurnsTheReadingsIntoItsOwnAxes)
{
    struct Case
    {
        ScreenOrientation orientation;
        Vector3f turned;
    };
    const Case cases[] = {{ScreenOrientation::Portrait, {1.0f, 2.0f, 3.0f}},
                          {ScreenOrientation::PortraitUpsideDown, {-1.0f, -2.0f, 3.0f}},
                          {ScreenOrientation::LandscapeRight, {-2.0f, 1.0f, 3.0f}},
                          {ScreenOrientation::LandscapeLeft, {2.0f, -1.0f, 3.0f}},
                          {ScreenOrientation::Unknown, {1.0f, 2.0f, 3.0f}}};
    ReplayDevice& replay = m_Replay;
    ASSERT_EQ(replay.Parse("sensor acceleration 1 2 3\nsensor gravity 1 2 3\nwait 10\n", "run"), "");
    SetGyroscopeEnabled(true);
    // At 30 samples a second a tick of two refreshes holds exactly one sample.
    Start(replay, 30);
    for (const auto& [orientation, turned] : cases)
    {
        // The orientation changes between ticks with no restart, so it is applied as readings
        // arrive.
        SetContentOrientation(orientation);
        Tick(replay);
        EXPECT_THAT(GetAccelerationEvents(), ElementsAre(FieldsAre(turned.x, turned.y, turned.z, _)))
            << static_cast<int>(orientation);
        EXPECT_EQ(GetMotionRecords().gravity, turned) << static_cast<int>(orientation);
    }
}

TEST_F(SensorDriverTest, TheGameLeavesTheGyroscopeOffAndTheAccelerometerFollowsTheSettings)
{
    ReplayDevice& replay = m_Replay;
    ASSERT_EQ(replay.Parse(kReadings, "run"), "");
    // Other tests in the process may have made managers, so the count is compared with its value
    // here.
    const int made = GetCreatedMotionManagerCount();
    Start(replay, 0);
    StartMotionUpdates(0);
    EXPECT_EQ(GetCreatedMotionManagerCount(), made + 1) << "a second start makes no second manager";

    Tick(replay);
    EXPECT_THAT(GetAccelerationEvents(), IsEmpty());
    const MotionRecords& motion = GetMotionRecords();
    EXPECT_EQ(motion.rawRotationRate, Vector3f());
    EXPECT_EQ(motion.gravity, Vector3f());
    EXPECT_EQ(motion.attitude, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
}

// A second start starts the gyroscope and device motion that the first left off, on the same manager; a stop
// releases the manager, and the next start makes a new one.
TEST_F(SensorDriverTest, ASecondStartStartsTheGyroscopeAndAStopReleasesTheManager)
{
    ReplayDevice& replay = m_Replay;
    ASSERT_EQ(replay.Parse("sensor gyro 0 0 0.5\nsensor gravity 0 -1 0\nwait 10\n", "run"), "");
    const int made = GetCreatedMotionManagerCount();
    Start(replay, 0);
    // The setting alone does not reach the running manager; the StartMotionUpdates after it does
    // that.
    SetGyroscopeEnabled(true);
    StartMotionUpdates(0);
    Tick(replay);
    EXPECT_EQ(GetMotionRecords().rawRotationRate, Vector3f(0.0f, 0.0f, 0.5f));
    EXPECT_EQ(GetMotionRecords().gravity, Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(GetCreatedMotionManagerCount(), made + 1);

    StopMotionUpdates();
    EXPECT_FALSE(HasMotionManager());
    // With the manager gone, a read puts the records back to zero and does not keep the last
    // reading.
    ReadDeviceMotion();
    EXPECT_EQ(GetMotionRecords().rawRotationRate, Vector3f());
    StartMotionUpdates(0);
    EXPECT_TRUE(HasMotionManager());
    EXPECT_EQ(GetCreatedMotionManagerCount(), made + 2);
}

// At one sample a second, the first comes once a second has passed.
TEST_F(SensorDriverTest, TheSlowestAccelerometerGivesOneSampleASecond)
{
    ReplayDevice& replay = m_Replay;
    ASSERT_EQ(replay.Parse("sensor acceleration 0 1 0\nwait 70\n", "run"), "");
    Start(replay, 1);
    std::size_t samples = 0;
    // Thirty ticks of two refreshes each.
    for (int tick = 0; tick < 30; ++tick)
    {
        // Thirty ticks are 60 refreshes, exactly one second, so the only sample falls in the last
        // tick.
        Tick(replay);
        samples += GetAccelerationEvents().size();
    }
    EXPECT_EQ(samples, 1u);
}

// With no device to sense, a start makes no manager; the reading is zero and the attitude the identity, and a sample
// that comes without its measurement counts as zero.
TEST_F(SensorDriverTest, WithoutADeviceOrAMeasurementEverythingReadsZero)
{
    SetSensorDevice(nullptr);
    const int made = GetCreatedMotionManagerCount();
    StartMotionUpdates(60);
    EXPECT_FALSE(HasMotionManager());
    EXPECT_EQ(GetCreatedMotionManagerCount(), made);
    ReadDeviceMotion();
    EXPECT_EQ(GetMotionRecords().gravity, Vector3f());
    EXPECT_EQ(GetMotionRecords().attitude, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));

    QueueAccelerometerSample(1.0f, 2.0f, 3.0f, 0.5);
    // No frame advances between the two calls, so both samples stay in the list; the one without a
    // measurement is queued as zeros, not dropped.
    OnAccelerometerSample(nullptr);
    EXPECT_THAT(GetAccelerationEvents(), ElementsAre(FieldsAre(1.0f, 2.0f, 3.0f, _), FieldsAre(0.0f, 0.0f, 0.0f, _)));
}

TEST_F(SensorDriverTest, WithoutSensorsNothingMovesAndTheLocationServiceFails)
{
    AbsentSensorDevice& sensors = m_Absent;
    // This device is bound directly, since it provides only the sensors and Start expects a whole
    // platform device.
    SetSensorDevice(&sensors);
    StartMotionUpdates(60);
    StartLocationServices();
    // Starting does not report the failure itself; it comes with the device's events.
    EXPECT_EQ(GetLocationServiceState().locationStatus, LocationServiceStatus::Stopped);

    sensors.DeliverEvents();
    ReadDeviceMotion();
    EXPECT_THAT(GetAccelerationEvents(), IsEmpty());
    EXPECT_EQ(GetMotionRecords().rotationRate, Vector3f());
    EXPECT_EQ(GetLocationServiceState().locationStatus, LocationServiceStatus::Failed);
    EXPECT_EQ(GetLocationServiceState().headingStatus, LocationServiceStatus::Failed);
    EXPECT_EQ(GetLastLocation().latitude, 0.0f);
}

TEST_F(SensorDriverTest, AReplayedFailureFailsTheServiceAndALaterFixRunsItAgain)
{
    ReplayDevice& replay = m_Replay;
    ASSERT_EQ(replay.Parse("location fail\nwait 1\nlocation -33.5 151 0 5 5\nwait 1\n", "run"), "");
    Start(replay, 60);
    Tick(replay);
    EXPECT_EQ(GetLocationServiceState().locationStatus, LocationServiceStatus::Failed);
    Tick(replay);
    EXPECT_EQ(GetLocationServiceState().locationStatus, LocationServiceStatus::Running);
    // The fix brings back the location alone, as the script never gives a heading.
    EXPECT_EQ(GetLocationServiceState().headingStatus, LocationServiceStatus::Failed);
    EXPECT_EQ(GetLastLocation().latitude, -33.5f);
}

TEST(ReplaySensorCommandTests, AWrongReadingNamesItsLine)
{
    for (const char* line : {"sensor spin 1 2 3", "sensor attitude 0 0 1", "sensor acceleration 1 x 2",
                             "sensor gyro 1 2 3 4", "sensor gravity nan 0 0", "location 91 0 0 1 1",
                             "location 0 0 0 -1 1", "location 1 2", "heading 360 0 0 0 0", "heading 10 20 1 2"})
    {
        ReplayDevice replay;
        EXPECT_THAT(replay.Parse(std::string("wait 1\n") + line + "\n", "run"), testing::HasSubstr("run line 2:"))
            << line;
    }
}
} // namespace
