#include "Input/SensorRecords.h"

#include "Core/Threads/Mutex.h"
#include "Input/TouchTable.h"

#include <atomic>
#include <cmath>
#include <optional>

namespace
{
constexpr float kHalfSquareRoot2 = 0.70710677f;

MotionRecords s_Motion;
LocationServiceState s_LocationService;
LocationRecord s_LastLocation;
HeadingRecord s_LastHeading;
std::atomic<ScreenOrientation> s_ContentOrientation = ScreenOrientation::Unknown;

// The events of one frame, as the accelerometer's thread queues them.
struct AccelerationQueue
{
    Mutex mutex;
    std::vector<AccelerationEvent> events;
    Vector3f lastAcceleration;
    std::optional<double> lastTimestamp;
    std::uint32_t frame = 0;
};

AccelerationQueue& GetAccelerationQueue()
{
    static AccelerationQueue s_Queue;
    return s_Queue;
}

// The rotation that takes the device's frame to the interface's, for the orientations that turn it.
std::optional<Quaternionf> GetOrientationRotation(ScreenOrientation orientation)
{
    switch (orientation)
    {
    case ScreenOrientation::PortraitUpsideDown:
        return Quaternionf(0.0f, 0.0f, 1.0f, 0.0f);
    case ScreenOrientation::LandscapeRight:
        return Quaternionf(0.0f, 0.0f, kHalfSquareRoot2, -kHalfSquareRoot2);
    case ScreenOrientation::LandscapeLeft:
        return Quaternionf(0.0f, 0.0f, -kHalfSquareRoot2, -kHalfSquareRoot2);
    default:
        return std::nullopt;
    }
}

float GetHeadingOffset(ScreenOrientation orientation)
{
    switch (orientation)
    {
    case ScreenOrientation::LandscapeLeft:
        return -90.0f;
    case ScreenOrientation::LandscapeRight:
        return -270.0f;
    case ScreenOrientation::PortraitUpsideDown:
        return -180.0f;
    default:
        return 0.0f;
    }
}

void ClearLockedEvents(AccelerationQueue& queue)
{
    queue.events.clear();
    queue.lastAcceleration = Vector3f();
}
} // namespace

MotionRecords& GetMotionRecords()
{
    return s_Motion;
}

void SetRawRotationRate(const Vector3f& rate)
{
    s_Motion.rawRotationRate = rate;
}

void SetRotationRate(const Vector3f& rate)
{
    s_Motion.rotationRate = rate;
}

void SetUserAcceleration(const Vector3f& acceleration)
{
    s_Motion.userAcceleration = acceleration;
}

void SetGravity(const Vector3f& gravity)
{
    s_Motion.gravity = gravity;
}

void SetAttitude(const Quaternionf& attitude)
{
    s_Motion.attitude = attitude;
}

LocationServiceState& GetLocationServiceState()
{
    return s_LocationService;
}

void SetLastLocation(const LocationRecord& location)
{
    s_LastLocation = location;
}

const LocationRecord& GetLastLocation()
{
    return s_LastLocation;
}

void SetLastHeading(const HeadingRecord& heading)
{
    s_LastHeading = heading;
}

const HeadingRecord& GetLastHeading()
{
    return s_LastHeading;
}

bool IsSensorCompensationEnabled()
{
    return true;
}

ScreenOrientation GetContentOrientation()
{
    return s_ContentOrientation.load(std::memory_order_relaxed);
}

void SetContentOrientation(ScreenOrientation orientation)
{
    s_ContentOrientation.store(orientation, std::memory_order_relaxed);
}

Quaternionf CompensateAttitude(const Quaternionf& q, ScreenOrientation orientation)
{
    const std::optional<Quaternionf> rotation = GetOrientationRotation(orientation);
    if (!IsSensorCompensationEnabled() || !rotation)
        return q;
    const Quaternionf& r = *rotation;
    return Quaternionf(q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y, q.w * r.y + q.y * r.w + q.z * r.x - q.x * r.z,
                       q.w * r.z + q.z * r.w + q.x * r.y - q.y * r.x, q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z);
}

HeadingRecord CompensateHeading(const HeadingRecord& heading, ScreenOrientation orientation)
{
    if (!IsSensorCompensationEnabled())
        return heading;
    HeadingRecord turned = heading;
    const float offset = GetHeadingOffset(orientation);
    turned.magneticHeading = std::fmod(heading.magneticHeading + 360.0f + offset, 360.0f);
    turned.trueHeading = std::fmod(heading.trueHeading + 360.0f + offset, 360.0f);
    switch (orientation)
    {
    case ScreenOrientation::PortraitUpsideDown:
        turned.rawX = -heading.rawX;
        turned.rawY = -heading.rawY;
        break;
    case ScreenOrientation::LandscapeRight:
        turned.rawX = -heading.rawY;
        turned.rawY = heading.rawX;
        break;
    case ScreenOrientation::LandscapeLeft:
        turned.rawX = heading.rawY;
        turned.rawY = -heading.rawX;
        break;
    default:
        break;
    }
    return turned;
}

void QueueAccelerationEvent(const Vector3f& acceleration, double timestamp)
{
    AccelerationQueue& queue = GetAccelerationQueue();
    const ScopedLock lock(queue.mutex);
    const std::uint32_t frame = GetTouchTable().GetFrameCounter();
    // Only the events of the current frame are kept.
    if (frame != queue.frame)
        ClearLockedEvents(queue);
    const double deltaTime = queue.lastTimestamp && *queue.lastTimestamp > 0.0 ? timestamp - *queue.lastTimestamp : 0.0;
    queue.events.push_back({acceleration.x, acceleration.y, acceleration.z, static_cast<float>(deltaTime)});
    queue.lastAcceleration = acceleration;
    queue.lastTimestamp = timestamp;
    queue.frame = frame;
}

void ClearAccelerationEvents()
{
    AccelerationQueue& queue = GetAccelerationQueue();
    const ScopedLock lock(queue.mutex);
    ClearLockedEvents(queue);
}

std::vector<AccelerationEvent> GetAccelerationEvents()
{
    AccelerationQueue& queue = GetAccelerationQueue();
    const ScopedLock lock(queue.mutex);
    return queue.events;
}

Vector3f GetLastAcceleration()
{
    AccelerationQueue& queue = GetAccelerationQueue();
    const ScopedLock lock(queue.mutex);
    return queue.lastAcceleration;
}
