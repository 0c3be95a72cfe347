/*
 * Sensor data takes two routes: accelerometer samples are pushed through OnAccelerometerSample
 * into the acceleration events, while gyroscope and device motion are polled by ReadDeviceMotion
 * into the motion records. Both turn their vectors by the content orientation of that moment.
 * StartMotionUpdates creates the manager and the sample queue that feed them, and
 * StopMotionUpdates takes both down.
 */
#include "Services/Sensors/MotionManagerDriver.h"

#include "Core/Threads/OperationQueue.h"
#include "Input/SensorRecords.h"

#include <memory>

namespace
{
// Borrowed, not owned: whoever installs the device keeps it alive while it is in use here.
SensorDevice* s_SensorDevice = nullptr;
std::unique_ptr<MotionManager> s_MotionManager;
std::unique_ptr<OperationQueue> s_SampleQueue;
// Nothing sets another interval: the fastest the device gives.
constexpr double kGyroUpdateInterval = 0.0;
bool s_IsGyroscopeEnabled = false;
int s_CreatedManagers = 0;

Vector3f ToInterfaceVector(const MotionVector& vector)
{
    const Vector3f device(static_cast<float>(vector.x), static_cast<float>(vector.y), static_cast<float>(vector.z));
    return TurnToInterfaceAxes(device, GetContentOrientation());
}

void StartGyroAndDeviceMotion()
{
    if (s_MotionManager->IsGyroAvailable() && s_IsGyroscopeEnabled)
    {
        s_MotionManager->StartGyroUpdates();
        s_MotionManager->SetGyroUpdateInterval(kGyroUpdateInterval);
    }
    if (s_MotionManager->IsDeviceMotionAvailable() && s_IsGyroscopeEnabled)
    {
        s_MotionManager->StartDeviceMotionUpdates();
        s_MotionManager->SetDeviceMotionUpdateInterval(kGyroUpdateInterval);
    }
}
} // namespace

void SetSensorDevice(SensorDevice* device)
{
    s_SensorDevice = device;
}

SensorDevice* GetSensorDevice()
{
    return s_SensorDevice;
}

void SetGyroscopeEnabled(bool enabled)
{
    // Takes effect at the next StartMotionUpdates; clearing it does not stop updates that are
    // already running.
    s_IsGyroscopeEnabled = enabled;
}

bool IsGyroscopeEnabled()
{
    return s_IsGyroscopeEnabled;
}

Vector3f TurnToInterfaceAxes(const Vector3f& vector, ScreenOrientation orientation)
{
    if (!IsSensorCompensationEnabled())
        return vector;
    // The vector (1, 2, 3) becomes (-1, -2, 3) upside down, (-2, 1, 3) in landscape right and (2,
    // -1, 3) in landscape left. Other orientations leave it as it is.
    switch (orientation)
    {
    case ScreenOrientation::PortraitUpsideDown:
        return Vector3f(-vector.x, -vector.y, vector.z);
    case ScreenOrientation::LandscapeRight:
        return Vector3f(-vector.y, vector.x, vector.z);
    case ScreenOrientation::LandscapeLeft:
        return Vector3f(vector.y, -vector.x, vector.z);
    default:
        return vector;
    }
}

void StartMotionUpdates(int accelerometerFrequency)
{
    if (s_SampleQueue == nullptr)
        s_SampleQueue = std::make_unique<OperationQueue>("AccelerometerSamples");
    // The accelerometer keeps the frequency of the first start; a new one needs StopMotionUpdates
    // in between.
    if (s_MotionManager != nullptr)
    {
        StartGyroAndDeviceMotion();
        return;
    }
    if (s_SensorDevice == nullptr)
        return;
    s_MotionManager = s_SensorDevice->CreateMotionManager();
    ++s_CreatedManagers;
    StartGyroAndDeviceMotion();
    // The lower bound also keeps the division below from dividing by zero. A frequency of 50 gives
    // an interval of 0.02 seconds.
    if (s_MotionManager->IsAccelerometerAvailable() && accelerometerFrequency >= 1)
    {
        s_MotionManager->StartAccelerometerUpdates(*s_SampleQueue, OnAccelerometerSample);
        s_MotionManager->SetAccelerometerUpdateInterval(1.0 / accelerometerFrequency);
    }
}

void StopMotionUpdates()
{
    if (s_MotionManager != nullptr)
    {
        // The manager holds a reference to the sample queue, so its updates are stopped and it is
        // destroyed before the queue is.
        s_MotionManager->StopGyroUpdates();
        s_MotionManager->StopDeviceMotionUpdates();
        s_MotionManager->StopAccelerometerUpdates();
        s_MotionManager.reset();
    }
    // Runs the samples still queued before it goes.
    s_SampleQueue.reset();
}

void ReadDeviceMotion()
{
    // The defaults stand in when there is no manager or no reading yet, so each record is
    // rewritten on every call and no old value lingers.
    MotionVector rawRotationRate;
    DeviceMotionReading motion;
    if (s_MotionManager != nullptr)
    {
        if (const std::optional<MotionVector> gyro = s_MotionManager->GetGyroData())
            rawRotationRate = *gyro;
        if (const std::optional<DeviceMotionReading> reading = s_MotionManager->GetDeviceMotion())
            motion = *reading;
    }
    SetRawRotationRate(ToInterfaceVector(rawRotationRate));
    SetRotationRate(ToInterfaceVector(motion.rotationRate));
    SetUserAcceleration(ToInterfaceVector(motion.userAcceleration));
    SetGravity(ToInterfaceVector(motion.gravity));
    const MotionAttitude& attitude = motion.attitude;
    // The attitude is a rotation, not a vector, so it goes through CompensateAttitude instead of
    // the axis turn used above.
    SetAttitude(CompensateAttitude(Quaternionf(static_cast<float>(attitude.x), static_cast<float>(attitude.y),
                                               static_cast<float>(attitude.z), static_cast<float>(attitude.w)),
                                   GetContentOrientation()));
}

void OnAccelerometerSample(const AccelerometerSample* sample)
{
    const AccelerometerSample none;
    const AccelerometerSample& measured = sample != nullptr ? *sample : none;
    const Vector3f turned = ToInterfaceVector(measured.acceleration);
    QueueAccelerometerSample(turned.x, turned.y, turned.z, measured.timestamp);
}

void QueueAccelerometerSample(float x, float y, float z, double timestamp)
{
    // Takes the vector as it comes: it must already be in the interface's axes, as
    // OnAccelerometerSample leaves it.
    QueueAccelerationEvent(Vector3f(x, y, z), timestamp);
}

bool HasMotionManager()
{
    return s_MotionManager != nullptr;
}

int GetCreatedMotionManagerCount()
{
    return s_CreatedManagers;
}
