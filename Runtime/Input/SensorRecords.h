// What the device's sensors last told the engine, in process-wide records that the input side reads: the motion
// readings of the last tick, the acceleration events of the current frame, the last location fix and compass heading
// and the state of the location service. Also the turns that make device-frame values relative to the interface's
// orientation. The acceleration events are filled from the accelerometer's own thread and guarded by their lock;
// the content orientation may be read from any thread; the rest is main thread only.
#pragma once

#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"
#include "Platform/ScreenManager.h"
#include "Platform/Sensors/LocationManager.h"

#include <cstdint>
#include <vector>

// Polled from the motion sensors once a tick; zero, with the identity attitude, until the first reading.
struct MotionRecords
{
    // From the gyroscope alone.
    Vector3f rawRotationRate;
    // From the device motion.
    Vector3f rotationRate;
    Vector3f userAcceleration;
    Vector3f gravity;
    Quaternionf attitude{0.0f, 0.0f, 0.0f, 1.0f};
};

struct LocationRecord
{
    // Seconds since 1970.
    double timestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};

struct HeadingRecord
{
    // Degrees.
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    // The magnetometer's vector.
    float rawX = 0.0f;
    float rawY = 0.0f;
    float rawZ = 0.0f;
    // Seconds since 1970.
    double timestamp = 0.0;
};

enum class LocationServiceStatus : std::int32_t
{
    Stopped = 0,
    Running = 2,
    Failed = 3,
};

struct LocationServiceState
{
    LocationServiceStatus locationStatus = LocationServiceStatus::Stopped;
    LocationServiceStatus headingStatus = LocationServiceStatus::Stopped;
    // Metres: within a kilometre, and a new fix after 500 metres.
    double desiredAccuracy = kLocationAccuracyKilometer;
    float distanceFilter = 500.0f;
};

// One accelerometer sample of this frame: g on each axis, and the seconds since the sample before it.
struct AccelerationEvent
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float deltaTime = 0.0f;
};

MotionRecords& GetMotionRecords();
void SetRawRotationRate(const Vector3f& rate);
void SetRotationRate(const Vector3f& rate);
void SetUserAcceleration(const Vector3f& acceleration);
void SetGravity(const Vector3f& gravity);
void SetAttitude(const Quaternionf& attitude);

LocationServiceState& GetLocationServiceState();
void SetLastLocation(const LocationRecord& location);
const LocationRecord& GetLastLocation();
void SetLastHeading(const HeadingRecord& heading);
const HeadingRecord& GetLastHeading();

// Whether sensor values are turned into the interface's axes; always so.
bool IsSensorCompensationEnabled();
// The orientation the interface is laid out for, which the shell keeps; Unknown before the first layout.
ScreenOrientation GetContentOrientation();
void SetContentOrientation(ScreenOrientation orientation);

// The attitude relative to the interface in `orientation`.
Quaternionf CompensateAttitude(const Quaternionf& attitude, ScreenOrientation orientation);
// Both headings and the raw vector relative to the interface in `orientation`; the timestamp passes unchanged.
HeadingRecord CompensateHeading(const HeadingRecord& heading, ScreenOrientation orientation);

// Any thread. Appends an event to this frame's, after dropping those of an earlier frame.
void QueueAccelerationEvent(const Vector3f& acceleration, double timestamp);
// Any thread. Empties the events and zeroes the last acceleration.
void ClearAccelerationEvents();
// Copies, under the lock.
std::vector<AccelerationEvent> GetAccelerationEvents();
Vector3f GetLastAcceleration();
