// The device's motion sensors, as one manager for each user of them: the accelerometer, whose samples it hands to a
// handler on an operation queue as they are measured, and the gyroscope and the fused device motion, whose latest
// readings the user polls. Every reading is in the device's own axes. A sensor the device lacks is not available,
// and starting it does nothing. Started, polled and stopped on the main thread; the handler runs on the queue.
#pragma once

#include <functional>
#include <optional>

class OperationQueue;

struct MotionVector
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A rotation as a unit quaternion.
struct MotionAttitude
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

struct AccelerometerSample
{
    // In g.
    MotionVector acceleration;
    // Seconds of the device's clock.
    double timestamp = 0.0;
};

// What the device makes of all its motion sensors together.
struct DeviceMotionReading
{
    MotionAttitude attitude;
    // Radians a second, with the gyroscope's bias taken out.
    MotionVector rotationRate;
    // In g: the device's own movement, and the pull of the earth.
    MotionVector userAcceleration;
    MotionVector gravity;
};

// Null when the device had no sample to give.
using AccelerometerHandler = std::function<void(const AccelerometerSample* sample)>;

class MotionManager
{
public:
    virtual ~MotionManager() = default;

    virtual bool IsAccelerometerAvailable() const = 0;
    virtual bool IsGyroAvailable() const = 0;
    virtual bool IsDeviceMotionAvailable() const = 0;

    // One sample every update interval, handed to `handler` on `queue`, which must outlive the updates.
    virtual void StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler) = 0;
    virtual void SetAccelerometerUpdateInterval(double seconds) = 0;
    virtual void StopAccelerometerUpdates() = 0;

    virtual void StartGyroUpdates() = 0;
    virtual void SetGyroUpdateInterval(double seconds) = 0;
    virtual void StopGyroUpdates() = 0;
    // The gyroscope's latest rotation rate in radians a second; none until it runs and has measured.
    virtual std::optional<MotionVector> GetGyroData() const = 0;

    virtual void StartDeviceMotionUpdates() = 0;
    virtual void SetDeviceMotionUpdateInterval(double seconds) = 0;
    virtual void StopDeviceMotionUpdates() = 0;
    // None until device motion runs and has measured.
    virtual std::optional<DeviceMotionReading> GetDeviceMotion() const = 0;
};
