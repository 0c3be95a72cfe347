// The sensors of a device that has none, as a desktop computer: no motion sensor is available, so none starts, and
// the location service is missing, so every start of location or heading updates fails with kNoLocationService at
// the next delivery. Main thread only.
#pragma once

#include "Platform/Sensors/SensorDevice.h"

#include <string_view>
#include <vector>

class AbsentSensorDevice final : public SensorDevice
{
public:
    static constexpr std::string_view kNoLocationService = "this device has no location service";

    std::unique_ptr<MotionManager> CreateMotionManager() override;
    std::unique_ptr<LocationManager> CreateLocationManager() override;
    void DeliverEvents() override;

private:
    class AbsentLocationManager;

    std::vector<AbsentLocationManager*> m_LocationManagers;
};
