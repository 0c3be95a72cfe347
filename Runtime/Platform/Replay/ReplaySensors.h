// The sensors of a replay: a device that has them all and reads what the replay file says. The accelerometer reads
// the last acceleration given (none is 0, 0, 0) and, while it runs, measures it once per update interval of the
// stepped clock; the samples of a frame reach their queue, and have been handled, before the frame. The gyroscope
// and the device motion keep the last readings given until they are polled. Fixes, headings and failures of the
// location service reach the managers that are updating them at once. Main thread only.
#pragma once

#include "Platform/Sensors/SensorDevice.h"

#include <optional>
#include <string_view>
#include <vector>

class ReplaySensors final : public SensorDevice
{
public:
    std::unique_ptr<MotionManager> CreateMotionManager() override;
    std::unique_ptr<LocationManager> CreateLocationManager() override;
    void DeliverEvents() override {}

    void SetAcceleration(const MotionVector& acceleration) { m_Acceleration = acceleration; }
    void SetGyroRotationRate(const MotionVector& rate) { m_GyroRate = rate; }
    // Changes what the device motion reads; the parts not set yet read as at rest.
    DeviceMotionReading& EditDeviceMotion();

    // Measures the acceleration at every sample time of the running accelerometers up to `seconds`, and waits
    // until their queues have handled the samples.
    void AdvanceTo(double seconds);

    void ReportLocation(const LocationFix& fix);
    void ReportHeading(const HeadingReading& heading);
    void FailLocation(std::string_view error);

private:
    class ReplayMotionManager;
    class ReplayLocationManager;

    MotionVector m_Acceleration;
    std::optional<MotionVector> m_GyroRate;
    std::optional<DeviceMotionReading> m_DeviceMotion;
    double m_Seconds = 0.0;
    std::optional<LocationFix> m_LastFix;
    std::vector<ReplayMotionManager*> m_MotionManagers;
    std::vector<ReplayLocationManager*> m_LocationManagers;
};
