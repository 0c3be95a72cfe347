#include "Input/SensorRecords.h"

#include "Input/TouchTable.h"
#include "Services/Sensors/LocationServiceDelegate.h"
#include "Tests/Support/MathMatchers.h"

#include <gmock/gmock.h>

#include <utility>

namespace
{
using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::FloatNear;

constexpr float kHalfRoot2 = 0.70710677f;

TEST(SensorRecordsTests, HeadingsAndTheirRawVectorTurnWithTheInterface)
{
    struct Case
    {
        ScreenOrientation orientation;
        float magnetic;
        float turnedMagnetic;
        float turnedRawX;
        float turnedRawY;
    };
    // Raw vector (30, -5, -40) throughout.
    for (const Case& turn : {Case{ScreenOrientation::LandscapeRight, 10.0f, 100.0f, 5.0f, 30.0f},
                             Case{ScreenOrientation::PortraitUpsideDown, 350.0f, 170.0f, -30.0f, 5.0f},
                             Case{ScreenOrientation::LandscapeLeft, 45.0f, 315.0f, -5.0f, -30.0f},
                             Case{ScreenOrientation::Portrait, 359.5f, 359.5f, 30.0f, -5.0f}})
    {
        const HeadingRecord heading{turn.magnetic, 0.0f, 30.0f, -5.0f, -40.0f, 7.5};
        const HeadingRecord turned = CompensateHeading(heading, turn.orientation);
        EXPECT_THAT(turned.magneticHeading, FloatNear(turn.turnedMagnetic, 1e-4f));
        EXPECT_THAT((std::tuple{turned.rawX, turned.rawY, turned.rawZ, turned.timestamp}),
                    FieldsAre(turn.turnedRawX, turn.turnedRawY, -40.0f, 7.5));
    }
}

TEST(SensorRecordsTests, TheAttitudeTurnsByTheOrientationsRotation)
{
    // A quarter turn about z, then the landscape-right turn back: no rotation left, with w negative.
    const Quaternionf quarter(0.0f, 0.0f, kHalfRoot2, kHalfRoot2);
    EXPECT_THAT(CompensateAttitude(quarter, ScreenOrientation::LandscapeRight),
                IsCloseTo(Quaternionf(0.0f, 0.0f, 0.0f, -1.0f)));
    // The identity takes on each orientation's own rotation.
    const std::pair<ScreenOrientation, Quaternionf> identities[] = {
        {ScreenOrientation::PortraitUpsideDown, Quaternionf(0.0f, 0.0f, 1.0f, 0.0f)},
        {ScreenOrientation::LandscapeRight, Quaternionf(0.0f, 0.0f, kHalfRoot2, -kHalfRoot2)},
        {ScreenOrientation::LandscapeLeft, Quaternionf(0.0f, 0.0f, -kHalfRoot2, -kHalfRoot2)},
        {ScreenOrientation::Unknown, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)}};
    for (const auto& [orientation, turned] : identities)
        EXPECT_THAT(CompensateAttitude(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), orientation), IsCloseTo(turned))
            << static_cast<int>(orientation);
    const Quaternionf tilted(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_THAT(CompensateAttitude(tilted, ScreenOrientation::Portrait), IsCloseTo(tilted));
    // A tilt on every axis takes every term of the product: q x r with q = (0.1, 0.2, 0.3, 0.9).
    const Quaternionf leaning(0.1f, 0.2f, 0.3f, 0.9f);
    const std::pair<ScreenOrientation, Quaternionf> leanings[] = {
        {ScreenOrientation::PortraitUpsideDown, Quaternionf(0.2f, -0.1f, 0.9f, -0.3f)},
        {ScreenOrientation::LandscapeRight,
         Quaternionf(0.1f * kHalfRoot2, -0.3f * kHalfRoot2, 0.6f * kHalfRoot2, -1.2f * kHalfRoot2)},
        {ScreenOrientation::LandscapeLeft,
         Quaternionf(-0.3f * kHalfRoot2, -0.1f * kHalfRoot2, -1.2f * kHalfRoot2, -0.6f * kHalfRoot2)}};
    for (const auto& [orientation, turned] : leanings)
        EXPECT_THAT(CompensateAttitude(leaning, orientation), IsCloseTo(turned)) << static_cast<int>(orientation);
}

TEST(SensorRecordsTests, AFrameKeepsOnlyItsOwnAccelerationEvents)
{
    ResetTouchTable();
    // The first event of the process has no time before it; an earlier test may have queued one.
    QueueAccelerationEvent(Vector3f(0.0f, 0.0f, -1.0f), 10.0);
    QueueAccelerationEvent(Vector3f(0.5f, 0.0f, -1.0f), 10.25);
    EXPECT_THAT(GetAccelerationEvents(),
                ElementsAre(FieldsAre(0.0f, 0.0f, -1.0f, _), FieldsAre(0.5f, 0.0f, -1.0f, 0.25f)));

    GetTouchTable().AdvanceFrame();
    QueueAccelerationEvent(Vector3f(1.0f, 0.0f, 0.0f), 10.75);
    EXPECT_THAT(GetAccelerationEvents(), ElementsAre(FieldsAre(1.0f, 0.0f, 0.0f, 0.5f)));
    EXPECT_EQ(GetLastAcceleration(), Vector3f(1.0f, 0.0f, 0.0f));

    ResetInputForShutdown();
    EXPECT_THAT(GetAccelerationEvents(), ElementsAre());
    EXPECT_EQ(GetLastAcceleration(), Vector3f());

    // A sample after one stamped at time 0 has no time before it either.
    GetTouchTable().AdvanceFrame();
    QueueAccelerationEvent(Vector3f(0.0f, 1.0f, 0.0f), 0.0);
    QueueAccelerationEvent(Vector3f(0.0f, 1.0f, 0.0f), 0.5);
    EXPECT_THAT(GetAccelerationEvents(), ElementsAre(_, FieldsAre(0.0f, 1.0f, 0.0f, 0.0f)));
    ClearAccelerationEvents();
    EXPECT_THAT(GetAccelerationEvents(), ElementsAre());
    EXPECT_EQ(GetLastAcceleration(), Vector3f());
}

// Before any reading: nothing moves, the attitude is the identity, and the location service is stopped and asks for
// a fix within a kilometre, renewed after 500 metres. Scripts see the statuses by their numbers.
TEST(SensorRecordsTests, TheRecordsStartAtRestAndTheServiceStopped)
{
    const MotionRecords motion;
    EXPECT_EQ(motion.rotationRate, Vector3f());
    EXPECT_EQ(motion.attitude, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    const LocationServiceState service;
    EXPECT_EQ(service.locationStatus, LocationServiceStatus::Stopped);
    EXPECT_EQ(service.headingStatus, LocationServiceStatus::Stopped);
    EXPECT_EQ(service.desiredAccuracy, 1000.0);
    EXPECT_EQ(service.distanceFilter, 500.0f);
    EXPECT_THAT(
        (std::tuple{static_cast<int>(LocationServiceStatus::Stopped), static_cast<int>(LocationServiceStatus::Running),
                    static_cast<int>(LocationServiceStatus::Failed)}),
        FieldsAre(0, 2, 3));
}

// A fix without a location still runs the service, with every field zero; the compass never asks to be calibrated.
TEST(SensorRecordsTests, AnEmptyFixRunsTheServiceWithZeroes)
{
    GetLocationServiceState() = {};
    SetLastLocation({1.0, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
    LocationServiceDelegate delegate;
    delegate.DidUpdateToLocation(nullptr, nullptr);
    const LocationRecord& location = GetLastLocation();
    EXPECT_THAT((std::tuple{location.timestamp, location.latitude, location.longitude, location.altitude,
                            location.horizontalAccuracy, location.verticalAccuracy}),
                FieldsAre(0.0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetLocationServiceState().locationStatus, LocationServiceStatus::Running);
    EXPECT_EQ(GetLocationServiceState().headingStatus, LocationServiceStatus::Stopped);
    EXPECT_FALSE(delegate.ShouldDisplayHeadingCalibration());
    GetLocationServiceState() = {};
    SetLastLocation({});
}
} // namespace
